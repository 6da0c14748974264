#pragma once
// Text typed into a dialog is stored in Windows-1251 (order files, settings,
// the registry). A character that code page cannot hold would become '?'
// silently, so a dialog refuses its OK while one of its edits holds one.

class QWidget;

namespace kvf {

class Prompter;

// Looks at every line edit and text memo of `dialog` in the order they were
// made; the first holding text Windows-1251 cannot hold is brought into view
// (its tab page made current) and focused, the message naming the characters
// is shown, and the answer is false. True when every text converts whole.
bool AnsiTextsAccepted(QWidget& dialog, Prompter& prompter);

} // namespace kvf
