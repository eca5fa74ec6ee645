/*
 * Shows a single centred caption and stores nothing, since ShowData and SaveData do nothing.
 */
#include "gui/setup/ctrSetupGWNoGateway.h"

#include "gui/widgets/CatalogueText.h"

#include <QLabel>
#include <QVBoxLayout>

ctrSetupGWNoGateway::ctrSetupGWNoGateway(QWidget* parent) : SetupPanel(parent), lblCaption(new QLabel(this))
{
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(lblCaption);
    lblCaption->setText(QStringLiteral("No Setup Needed"));
}

void ctrSetupGWNoGateway::Init()
{
    // Message 36 replaces the design text; when the catalogue has no entry for it, "No Setup
    // Needed" stays.
    ui::SetCaption(lblCaption, 36);
}
