/*
 * Edits one TArticleEntry modally. Execute copies the entry into the controls, runs the dialog and
 * copies the values back only when it is accepted. The tool button opens TSelectArticleDlg over
 * dm_.T_Catalog and puts the chosen value into the article edit.
 */
#include "ui/dialogs/change_furn_dlg.h"

#include "catalog/tdm.h"
#include "qt/ok_cancel_buttons.h"
#include "ui/dialogs/select_article_dlg.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace kvf {

TChangeFurnDlg::TChangeFurnDlg(TDM& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter) {
    setWindowTitle(QString::fromUtf8("Изменить"));
    auto* form = new QFormLayout(this);
    ArticleEdit = new QLineEdit(this);
    ArticleEdit->setObjectName("ArticleEdit");
    ArticleButton = new QToolButton(this);
    ArticleButton->setObjectName("ArticleButton");
    ArticleButton->setText("...");
    auto* article = new QHBoxLayout;
    article->addWidget(ArticleEdit, 1);
    article->addWidget(ArticleButton);
    form->addRow(QString::fromUtf8("Артикул"), article);
    SideNoEdit = new QSpinBox(this);
    SideNoEdit->setObjectName("SideNoEdit");
    // The side number and the count both accept negative values.
    SideNoEdit->setRange(-99999, 99999);
    form->addRow(QString::fromUtf8("Сторона №"), SideNoEdit);
    CommentEdit = new QLineEdit(this);
    CommentEdit->setObjectName("CommentEdit");
    form->addRow(QString::fromUtf8("Комментарий"), CommentEdit);
    LenEdit = new QDoubleSpinBox(this);
    LenEdit->setObjectName("LenEdit");
    LenEdit->setDecimals(1);
    // QDoubleSpinBox clamps to its range and rounds to one decimal. A stored length of -5 is shown
    // as 0 and written back as 0, and 12.34 becomes 12.3.
    LenEdit->setRange(0, 999999);
    form->addRow(QString::fromUtf8("L, мм"), LenEdit);
    NumEdit = new QSpinBox(this);
    NumEdit->setObjectName("NumEdit");
    NumEdit->setRange(-99999, 99999);
    form->addRow(QString::fromUtf8("Количество"), NumEdit);
    form->addRow(OkCancelButtons(this));
    connect(ArticleButton, &QToolButton::clicked, this, &TChangeFurnDlg::pickArticle);
}

bool TChangeFurnDlg::Execute(TArticleEntry& entry) {
    ArticleEdit->setText(QString::fromStdString(entry.Article));
    SideNoEdit->setValue(entry.SideNo);
    CommentEdit->setText(QString::fromStdString(entry.Comment));
    LenEdit->setValue(entry.Length);
    NumEdit->setValue(entry.Count);
    // On cancel the entry is left untouched.
    if (exec() != QDialog::Accepted)
        return false;
    entry.Article = ArticleEdit->text().toStdString();
    entry.SideNo = SideNoEdit->value();
    entry.Comment = CommentEdit->text().toStdString();
    // The spin box's double is narrowed to the entry's float.
    entry.Length = static_cast<float>(LenEdit->value());
    entry.Count = NumEdit->value();
    return true;
}

void TChangeFurnDlg::pickArticle() {
    TSelectArticleDlg picker(prompter_, this);
    // The typed article is replaced only when the picker is accepted with a non-empty result, so
    // cancelling keeps what was typed.
    if (picker.ExecuteSorted(dm_.T_Catalog, "ID", "", {"ID", "Name"}, "", "ID") && !picker.Result().empty())
        ArticleEdit->setText(QString::fromStdString(picker.Result()));
}

} // namespace kvf
