#pragma once
// Checks of what a window's menus say: the caption and shortcut of each item,
// and the captions of the menu bar.

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QStringList>
#include <gtest/gtest.h>

#include <span>

namespace kvf::test {

struct ItemCaption {
    const char* item; // the action's object name
    const char* caption;
    QKeySequence shortcut;
};

// Expects each item of `window` (found with its Item(name)) to have its caption and shortcut.
template <typename Window> void ExpectItemCaptions(const Window& window, std::span<const ItemCaption> items) {
    for (const ItemCaption& c : items) {
        SCOPED_TRACE(c.item);
        QAction* item = window.Item(c.item);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(QString::fromUtf8(c.caption), item->text());
        EXPECT_EQ(c.shortcut, item->shortcut());
    }
}

// The captions of the menu bar's menus, left to right.
QStringList MenuCaptions(const QMenuBar& bar);

} // namespace kvf::test
