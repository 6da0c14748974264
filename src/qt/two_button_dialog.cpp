/*
 * A dialog with a centred, wrapped text and two buttons that close it with 1 and 2; an optional
 * third button rejects it, giving 0.
 */
#include "qt/two_button_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvf {

TTwoButtonDialog::TTwoButtonDialog(const QString& caption, const QString& text, const QString& first,
                                   const QString& second, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    // row_ is kept so AddCancelButton can add to the row later; the stretches on both sides keep
    // the buttons centred.
    row_ = new QHBoxLayout;
    first_ = new QPushButton(first, this);
    second_ = new QPushButton(second, this);
    first_->setDefault(true);
    row_->addStretch();
    row_->addWidget(first_);
    row_->addWidget(second_);
    row_->addStretch();
    layout->addLayout(row_);
    // done(1) and done(2) give results distinct from QDialog's Rejected value of 0, so closing the
    // window is told apart from either button.
    connect(first_, &QPushButton::clicked, this, [this] { done(1); });
    connect(second_, &QPushButton::clicked, this, [this] { done(2); });
}

QPushButton* TTwoButtonDialog::AddCancelButton(const QString& caption) {
    auto* cancel = new QPushButton(caption, this);
    // Inserting before the last item puts Cancel after the second button but ahead of the trailing
    // stretch, so the row stays centred.
    row_->insertWidget(row_->count() - 1, cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

} // namespace kvf
