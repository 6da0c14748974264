/*
 * Fills a tree with a sash trace: a parameters heading, one heading per complect with its rows,
 * one section per accessory pass with a heading per item and its rules, and a red error row when
 * the trace has one. addRow turns each trace row into a tree row through TraceSentences and
 * recurses into its parts, so nested rows show as children.
 */
#include "ui/widgets/trace_view.h"

#include "engine/composition_trace.h"
#include "engine/trace_sentences.h"

#include <QBrush>
#include <QHeaderView>
#include <QPalette>

#include <algorithm>

namespace kvf {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

void addRow(QTreeWidgetItem* parent, const TraceRow& row, TraceSentences& sentences) {
    const TraceRowText words = sentences.Row(row);
    auto* item = new QTreeWidgetItem(parent);
    // An empty label leaves only the row number: row 3 with no label reads "3.".
    item->setText(TTraceView::RowColumn, QString("%1. %2").arg(row.Row).arg(text(words.Label)).trimmed());
    item->setToolTip(TTraceView::RowColumn, text(words.LabelTip));
    item->setText(TTraceView::ArticleColumn, text(words.Article));
    item->setToolTip(TTraceView::ArticleColumn, text(words.ArticleTip));
    // Count and length are shown only for rows that were taken, and a zero length stays blank.
    if (row.Taken) {
        item->setText(TTraceView::CountColumn, QString::number(row.Count));
        if (row.Length != 0)
            item->setText(TTraceView::LengthColumn, text(TraceNumber(row.Length)));
    }
    item->setText(TTraceView::NoteColumn, text(words.Sentence));
    // The whole sentence where the column cuts it, then the catalog's terms behind it.
    QStringList details{text(words.Sentence)};
    for (const std::string& detail : words.Details)
        details << text(detail);
    item->setToolTip(TTraceView::NoteColumn, details.join("\n"));
    if (!row.Taken) {
        // Rows not taken are greyed in every column with the palette's disabled text colour.
        const QBrush grey(QPalette().color(QPalette::Disabled, QPalette::Text));
        for (int c = 0; c < item->columnCount(); ++c)
            item->setForeground(c, grey);
    }
    for (const TraceRow& part : row.Parts)
        addRow(item, part, sentences);
}

} // namespace

TTraceView::TTraceView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TraceView");
    setHeaderLabels({QString::fromUtf8("Элемент"), QString::fromUtf8("Артикул"), QString::fromUtf8("Кол-во"),
                     QString::fromUtf8("Длина"), QString::fromUtf8("Пояснение")});
    header()->setStretchLastSection(true);
}

void TTraceView::SetTrace(const SashTrace* trace, TraceSentences& sentences) {
    // A null trace leaves the view empty.
    clear();
    if (trace == nullptr)
        return;
    // Headings (sections and the items of a pass) read across the columns.
    auto* parameters = new QTreeWidgetItem(this, {QString::fromUtf8("Параметры")});
    parameters->setFirstColumnSpanned(true);
    // Each parameter is a child row with its name in the first column and its value in the second;
    // the parameters heading is never expanded, so it starts collapsed.
    for (const TraceParameterLine& line : sentences.Parameters(trace->Parameters))
        new QTreeWidgetItem(parameters, {text(line.Name), text(line.Value)});

    for (const TraceComplect& c : trace->Complects) {
        auto* complect = new QTreeWidgetItem(this, {text(TraceSentences::ComplectTitle(c))});
        complect->setToolTip(RowColumn, text(c.ID));
        complect->setFirstColumnSpanned(true);
        for (const TraceRow& row : c.Rows)
            addRow(complect, row, sentences);
        complect->setExpanded(true);
    }
    // Accessory rules are grouped by pass, and each pass gets its own section in the order
    // GroupByPass returns them.
    for (const TracePassRules& pass : GroupByPass(trace->Accessories)) {
        auto* section = new QTreeWidgetItem(this, {text(TraceSentences::SectionName(pass.Pass))});
        section->setFirstColumnSpanned(true);
        for (const TraceItemRules& rules : pass.Items) {
            auto* item = new QTreeWidgetItem(section, {text(sentences.ItemTitle(*rules.Item))});
            item->setToolTip(RowColumn, text(rules.Item->Item));
            item->setFirstColumnSpanned(true);
            for (const TraceRow* rule : rules.Rules)
                addRow(item, *rule, sentences);
            item->setExpanded(true);
        }
        section->setExpanded(true);
    }
    if (!trace->Error.empty()) {
        auto* error = new QTreeWidgetItem(this, {QString::fromUtf8("Ошибка")});
        error->setText(NoteColumn, text(TraceSentences::ErrorSentence(trace->Error)));
        // The row shows the error as a sentence in the note column, with the raw error text as its
        // tool tip.
        error->setToolTip(NoteColumn, text(trace->Error));
        error->setForeground(NoteColumn, QBrush(Qt::red));
    }
    // Rows, articles, counts and lengths fit their texts, up to a limit that
    // leaves the sentence column room; the sentence takes the rest.
    constexpr int widest = 260;
    // Every column but the last is sized here; the last one stretches with the header.
    for (int column = 0; column < columnCount() - 1; ++column) {
        resizeColumnToContents(column);
        setColumnWidth(column, std::min(columnWidth(column), widest));
    }
}

} // namespace kvf
