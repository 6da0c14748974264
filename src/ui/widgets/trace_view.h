#pragma once
// TTraceView: the composition trace of one sash as a tree, for the "Разбор"
// page of the fittings dialog, in the words of TraceSentences. Top level: the
// sash's parameters, each complect computed, each accessory pass and the
// message that ended the computation; under a complect its element rows in
// the order walked, under a composite element its parts, under a pass the
// items it visited with the rules applied to them. A row not taken is grey.
// Tool tips keep the catalog's terms: an element's and an article's ID, and
// the whole sentence with the raw condition, filter and origins behind it.

#include <QTreeWidget>

namespace kvf {

struct SashTrace;
class TraceSentences;

class TTraceView : public QTreeWidget {
public:
    explicit TTraceView(QWidget* parent = nullptr);

    // Shows the trace; nullptr shows nothing.
    void SetTrace(const SashTrace* trace, TraceSentences& sentences);

    // Columns: the row and its element, the article, the count, the length,
    // and the sentence that explains the row.
    enum Column { RowColumn, ArticleColumn, CountColumn, LengthColumn, NoteColumn };
};

} // namespace kvf
