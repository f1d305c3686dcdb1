#include "channels/ui/ChannelPage.h"

#include "app/AppContext.h"
#include "app/ui/GridControl.h"
#include "app/ui/Twips.h"

ChannelPage::ChannelPage(AppContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_grid(new GridControl(this))
{
    m_grid->setGeometry(0, twips(120), twips(13545), twips(7620));
}

void ChannelPage::SetupChannelGrid()
{
}

void ChannelPage::DisplayTexts()
{
}

void ChannelPage::CommitCellEdit()
{
}

void ChannelPage::ShowAllChannels()
{
}

void ChannelPage::StoreAllChannels()
{
}

GridControl *ChannelPage::grid()
{
    return m_grid;
}
