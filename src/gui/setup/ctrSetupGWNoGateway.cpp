#include "gui/setup/ctrSetupGWNoGateway.h"

#include "gui/widgets/CatalogueText.h"

#include <QLabel>

ctrSetupGWNoGateway::ctrSetupGWNoGateway(QWidget* parent) : SetupPanel(parent), lblCaption(new QLabel(this))
{
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(ui::TwipsRect(0, 1035, 4785, 600));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setText(QStringLiteral("No Setup Needed"));
}

void ctrSetupGWNoGateway::Init()
{
    ui::SetCaption(lblCaption, 36);
}
