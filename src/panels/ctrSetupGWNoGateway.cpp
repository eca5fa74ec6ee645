/*
 * A setup panel with one centred caption: the constructor shows its design text, and Init replaces
 * it with language text 36.
 */
#include "panels/ctrSetupGWNoGateway.h"

#include "app/bsLanguage.h"

#include <QLabel>

namespace {

const QString DesignCaption = QStringLiteral("No Setup Needed");

} // namespace

ctrSetupGWNoGateway::ctrSetupGWNoGateway(QWidget* parent) : SetupPanel(parent), lblCaption(new QLabel(this))
{
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // The design's twip values become pixels through ui::Twips; 1035 twips is 69 pixels.
    lblCaption->setGeometry(0, ui::Twips(1035), ui::Twips(4785), ui::Twips(600));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setText(DesignCaption);
}

void ctrSetupGWNoGateway::Init()
{
    lblCaption->setText(bsLanguage::GetText(36, DesignCaption));
}
