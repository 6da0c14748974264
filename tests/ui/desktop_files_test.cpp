// Qt's own texts in the program's language: the button rows, the message
// boxes and the file dialog speak Russian once the program's start has
// installed Qt's catalogue.

#include "qt/qt_translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kvf {
namespace {

// The Russian language is selected and Qt's catalogue installed before each test. A false result
// fails SetUp, and gtest then skips the test body.
class DesktopFilesTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        // LANG is set before InstallQtTranslations is called, so the language is already in place
        // when the catalogue is installed.
        qputenv("LANG", "ru_RU.UTF-8");
        ASSERT_TRUE(InstallQtTranslations()) << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
    }
};

TEST_F(DesktopFilesTranslations, ButtonRowsAndMessageBoxesSpeakRussian) {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Close);
    struct Case {
        QDialogButtonBox::StandardButton button;
        const char* english;
    };
    // Each case requires a text that differs from the English one and holds a Cyrillic letter.
    // Cancel is also checked for its exact word below.
    for (const Case& c : {Case{QDialogButtonBox::Cancel, "Cancel"}, Case{QDialogButtonBox::Yes, "Yes"},
                          Case{QDialogButtonBox::No, "No"}, Case{QDialogButtonBox::Close, "Close"}}) {
        SCOPED_TRACE(c.english);
        // '&' marks keyboard mnemonics and is removed before comparing.
        const QString text = buttons.button(c.button)->text().remove('&');
        EXPECT_NE(QString(c.english), text);
        EXPECT_TRUE(text.contains(QRegularExpression("[а-яА-Я]"))) << text.toStdString();
    }
    EXPECT_EQ(QString::fromUtf8("Отмена"), buttons.button(QDialogButtonBox::Cancel)->text().remove('&'));

    // The title and text stay empty, since only the buttons are checked.
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(QString::fromUtf8("Да"), box.button(QMessageBox::Yes)->text().remove('&'));
    EXPECT_EQ(QString::fromUtf8("Нет"), box.button(QMessageBox::No)->text().remove('&'));
    EXPECT_EQ(QString::fromUtf8("Отмена"), box.button(QMessageBox::Cancel)->text().remove('&'));
}

TEST_F(DesktopFilesTranslations, TheFileDialogSpeaksRussian) {
    QFileDialog dialog;
    // Qt's own dialog is used because its buttons and labels are child widgets that findChildren
    // can read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode makes the accept button the Save one, checked as Сохранить below.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        texts << button->text().remove('&');
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text().remove('&');
    }
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Отмена"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Сохранить"))) << texts.join('|').toStdString();
    // None of the English button or label texts may remain anywhere in the dialog.
    for (const char* english : {"Cancel", "Save", "Look in:", "File name:", "Files of type:"}) {
        EXPECT_FALSE(texts.contains(english)) << english;
    }
}

} // namespace
} // namespace kvf
