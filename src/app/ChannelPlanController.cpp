/*
 * Inserts one public channel plan into the channel grid. insertPlan first commits any open cell
 * edit. The dialog then picks a plan and its options around the current row, and ReadChannelPlan
 * lays the plan out against the cell table and bands. The result is applied as one history step,
 * the new rows are selected and reported, and any skipped channels are listed in a report dialog.
 */
#include "app/ChannelPlanController.h"

#include "app/EditHistory.h"
#include "app/Editor.h"
#include "channels/ChannelPlanInsert.h"
#include "channels/ChannelPlans.h"
#include "channels/ui/ChannelListReport.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelPlanDialog.h"
#include "widgets/GridControl.h"

ChannelPlanController::ChannelPlanController(Editor &editor, AppSettings &settings, QWidget *window)
    : Controller(editor, settings, window)
{
    insertPlanAction = addAction("insertPlanAction", Texts::editInsertPlan, {}, &ChannelPlanController::insertPlan);
    addChannelActions({insertPlanAction});
}

void ChannelPlanController::insertPlan()
{
    ChannelPage *page = m_editor.channelPage();
    // What is typed in an open cell editor is a step of its own, before the plan.
    page->CommitCellEdit();
    // The grid's current row goes to both the dialog and ReadChannelPlan as the place the plan
    // starts from.
    const int currentRow = page->channelGrid()->Row();
    ChannelPlanDialog dialog(page->cellTable(), m_editor.bands(), currentRow, language(), m_window);
    // A cancelled dialog, or one accepted without a choice, changes nothing.
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    const PlanChoice choice = *dialog.choice();
    const ChannelPlan &plan = PublicChannelPlans().at(choice.plan);
    const PlanInsert insert =
        ReadChannelPlan(plan, choice, currentRow, page->cellTable(), m_editor.bands(), language());
    const QString summary = PlanInsertSummary(insert, language());
    // No row to fill means nothing is applied, and the summary alone is shown as a warning.
    if (insert.rows.isEmpty()) {
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok, summary);
        return;
    }
    // More channels than free rows: say how many fit and ask.
    if (insert.leftOutForRoom() > 0
        && showMessage(MsgIcon::Question, MsgButtons::OkCancel,
                       Tr(Texts::planAskPartial, language()).arg(summary).arg(insert.rows.size()))
               != MsgResult::Ok)
        return;

    // The step name is kept in both languages, so the history can name it in whichever language is
    // in force later.
    const DualText step{Tr(Texts::stepInsertPlan, Language::Chinese).arg(plan.name),
                        Tr(Texts::stepInsertPlan, Language::English).arg(plan.name)};
    m_editor.history()->apply(step, [&] { page->applyChannels(insert.channels); });
    const QList<int> &rows = insert.rows;
    // The rows count as one block when their span equals their count. For example, rows 5, 6, 7, 8
    // give 8 - 5 + 1 = 4, so all four are selected. For rows 5, 7, 9 the span is 5 against a count
    // of 3, so only row 5 is selected.
    const bool together = rows.last() - rows.first() + 1 == rows.size();
    page->selectRows(rows.first(), together ? rows.last() : rows.first());

    const QString status = Tr(Texts::statusPlanInserted, language())
                               .arg(plan.name)
                               .arg(rows.size())
                               .arg(RowRanges(rows));
    report(status);
    // The report dialog opens only when channels were skipped, and its text begins with the same
    // status line.
    if (!insert.channels.skipped.isEmpty()) {
        ChannelListReport leftOut(Tr(Texts::planCaption, language()),
                                  status + QLatin1Char('\n') + Tr(Texts::planReportNotes, language()),
                                  insert.channels.skipped, language(), m_window);
        leftOut.exec();
    }
}
