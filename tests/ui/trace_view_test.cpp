// The trace tree of the "Разбор" page on the demo catalog: sections, elements
// and articles named for people, rows in the order walked, rows not taken
// grey with their sentence, parts under their composite element, the rules of
// a pass under the item they were applied to; the catalog's terms in the tool tips.

#include "catalog/catalog_lookups.h"
#include "engine/complect_computation.h"
#include "engine/composition_trace.h"
#include "engine/trace_sentences.h"
#include "fittings_fixture.h"
#include "ui/widgets/trace_view.h"

#include <QPalette>
#include <gtest/gtest.h>

namespace kvf {
namespace {

// Builds one sash trace with each kind of node the view draws: parameters, a complect with a taken
// row, a refused row and a composite row with one part, an accessory pass whose rule is refused,
// and an error that stopped the calculation.
SashTrace sampleTrace() {
    SashTrace trace;
    // Rebate sizes are stored at a tenth of what the view shows: 80 and 120 are expected as "800 ×
    // 1200 мм" in the parameters section.
    trace.Parameters.FFB = 80;
    trace.Parameters.FFH = 120;
    trace.Parameters.StulpType = 6;
    TraceComplect& complect = trace.Complects.emplace_back();
    complect.Slot = "Complect";
    complect.ID = "K-DK";
    complect.Name = "Поворотно-откидная створка";
    TraceRow taken;
    taken.Row = 1;
    taken.Element = "GETR";
    taken.Taken = true;
    taken.Article = "NL-GA-15-1200";
    taken.Count = 1;
    taken.CountFrom = "Number 1";
    // With Candidates 1 and a RowNumber count rule, the note is expected to say the article was
    // the only match and that its count came from the complect rule.
    taken.CountRule = {TraceCountKind::RowNumber, 0, 0, 0, 1, 0};
    taken.Filter = "DornMassMin <= 15.00 and DornMassMax >= 15.00 and ID='GETR' ";
    taken.Candidates = 1;
    complect.Rows.push_back(taken);
    TraceRow refused;
    refused.Row = 2;
    refused.Element = "MITV";
    TraceRefusal tall;
    tall.Kind = TraceRefusalKind::RebateHeight;
    tall.Value = 120;
    tall.Min = 130;
    // The row is never marked Taken, so it is drawn grey; Value 120 below Min 130 is expected as
    // 1200 below 1300 mm in the note, while the tool tip keeps the raw FFH 120 < FFHMin 130.
    refused.Refuse(tall);
    complect.Rows.push_back(refused);
    TraceRow composite;
    composite.Row = 3;
    composite.Element = "BANDV";
    composite.Taken = true;
    // The part copies the taken row and changes only the element and article, so its own article
    // can be checked in the tool tip under the composite row.
    TraceRow part = taken;
    part.Element = "ECLA";
    part.Article = "NL-EU-01";
    composite.Parts.push_back(part);
    complect.Rows.push_back(composite);
    TraceAccessory& accessory = trace.Accessories.emplace_back();
    accessory.Pass = "Accessory";
    accessory.Item = "NL-GA-15-1200";
    accessory.ItemCount = 1;
    accessory.Rule.Row = 1;
    // The accessory rule is refused on a property condition rather than a size, so it appears as a
    // grey child of the accessory item.
    accessory.Rule.Refuse(PropertyRefusal(11));
    // The \r\n inside the message is expected to become one space in the note of the Error row.
    trace.Error = "Комплект фурнитуры [C9]\r\nне найден в документации!";
    return trace;
}

// Runs on the demo catalog so the sentences can show catalog article names and numbers instead of
// raw IDs.
class ExplainPageView : public test::DemoCatalogTest {};

TEST_F(ExplainPageView, SectionsRowsAndToolTips) {
    CatalogLookups lookups(dm);
    TraceSentences sentences(lookups, TraceChooser::Person);
    TTraceView view;
    const SashTrace trace = sampleTrace();
    // Filling the view is expected to give four top-level sections in this order: parameters, the
    // complect, accessories and the error.
    view.SetTrace(&trace, sentences);
    ASSERT_EQ(4, view.topLevelItemCount());
    EXPECT_EQ(QString::fromUtf8("Параметры"), view.topLevelItem(0)->text(0));
    EXPECT_EQ(QString::fromUtf8("Размер по фальцу"), view.topLevelItem(0)->child(0)->text(0));
    EXPECT_EQ(QString::fromUtf8("800 × 1200 мм"), view.topLevelItem(0)->child(0)->text(1));

    QTreeWidgetItem* complect = view.topLevelItem(1);
    EXPECT_EQ(QString::fromUtf8("Комплект: Поворотно-откидная створка"),
              complect->text(TTraceView::RowColumn));
    // The row column shows the complect name and keeps the raw ID in its tool tip; rows and
    // articles below do the same with element codes and article IDs.
    EXPECT_EQ(QString("K-DK"), complect->toolTip(TTraceView::RowColumn));
    ASSERT_EQ(3, complect->childCount());
    QTreeWidgetItem* first = complect->child(0);
    EXPECT_EQ(QString::fromUtf8("1. Основной запор (привод ручки)"), first->text(TTraceView::RowColumn));
    EXPECT_EQ(QString("GETR"), first->toolTip(TTraceView::RowColumn));
    EXPECT_EQ(QString::fromUtf8("4.120.035 Основной запор D15, FFH 800-1190"),
              first->text(TTraceView::ArticleColumn));
    EXPECT_EQ(QString("NL-GA-15-1200"), first->toolTip(TTraceView::ArticleColumn));
    EXPECT_EQ(QString("1"), first->text(TTraceView::CountColumn));
    EXPECT_EQ(QString::fromUtf8("единственный подходящий артикул; количество 1 из правила комплекта"),
              first->text(TTraceView::NoteColumn));
    // The note's tool tip repeats the note and adds, each on its own line, the filter with its
    // candidate count and the text the count came from.
    EXPECT_EQ(QString::fromUtf8("единственный подходящий артикул; количество 1 из правила комплекта\n"
                                "фильтр: DornMassMin <= 15.00 and DornMassMax >= 15.00 and ID='GETR' "
                                "(кандидатов 1)\nколичество: Number 1"),
              first->toolTip(TTraceView::NoteColumn));

    // Grey is the palette's disabled text colour; the refused row must use it and the taken row
    // must not.
    const QColor grey = QPalette().color(QPalette::Disabled, QPalette::Text);
    QTreeWidgetItem* second = complect->child(1);
    EXPECT_EQ(QString::fromUtf8("не подходит: высота по фальцу 1200 мм меньше допустимой 1300 мм"),
              second->text(TTraceView::NoteColumn));
    EXPECT_EQ(QString::fromUtf8("не подходит: высота по фальцу 1200 мм меньше допустимой 1300 мм\n"
                                "условие: FFH 120 < FFHMin 130"),
              second->toolTip(TTraceView::NoteColumn));
    // A refused row has no article, so its article column stays empty.
    EXPECT_EQ(QString(), second->text(TTraceView::ArticleColumn));
    EXPECT_EQ(grey, second->foreground(TTraceView::RowColumn).color());
    EXPECT_NE(grey, first->foreground(TTraceView::RowColumn).color());

    ASSERT_EQ(1, complect->child(2)->childCount());
    EXPECT_EQ(QString("NL-EU-01"), complect->child(2)->child(0)->toolTip(TTraceView::ArticleColumn));

    QTreeWidgetItem* accessories = view.topLevelItem(2);
    EXPECT_EQ(QString::fromUtf8("Аксессуары"), accessories->text(TTraceView::RowColumn));
    ASSERT_EQ(1, accessories->childCount());
    QTreeWidgetItem* item = accessories->child(0);
    // The accessory item shows the article's catalog number and name followed by ItemCount in
    // pieces.
    EXPECT_EQ(QString::fromUtf8("4.120.035 Основной запор D15, FFH 800-1190, 1 шт."),
              item->text(TTraceView::RowColumn));
    ASSERT_EQ(1, item->childCount());
    EXPECT_EQ(QString::fromUtf8("не подходит: не выбрано свойство, при котором ставится элемент: "
                                "«Микропроветривание: Да»"),
              item->child(0)->text(TTraceView::NoteColumn));
    EXPECT_EQ(grey, item->child(0)->foreground(TTraceView::NoteColumn).color());

    EXPECT_EQ(QString::fromUtf8("Ошибка"), view.topLevelItem(3)->text(TTraceView::RowColumn));
    EXPECT_EQ(QString::fromUtf8("расчёт остановлен: Комплект фурнитуры [C9] не найден в документации!"),
              view.topLevelItem(3)->text(TTraceView::NoteColumn));

    // A null trace empties the tree.
    view.SetTrace(nullptr, sentences);
    EXPECT_EQ(0, view.topLevelItemCount());
}

} // namespace
} // namespace kvf
