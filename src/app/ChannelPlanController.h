#pragma once

#include "app/Controller.h"

// Edit > Insert Channel Plan...: one of the public channel plans (PMR446,
// FRS/GMRS, LPD433, AU/NZ UHF CB, MURS) into the grid, where the user wants
// it, as one step of the history. Active while the channel grid is shown.
class ChannelPlanController : public Controller
{
    Q_OBJECT

public:
    ChannelPlanController(Editor &editor, AppSettings &settings, QWidget *window);

    QAction *insertPlanAction = nullptr;

    // Whether the channel grid is the page shown.

private:
    void insertPlan();
};
