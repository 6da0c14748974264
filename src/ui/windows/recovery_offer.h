#pragma once
// The offer at start-up of the documents that programs of this user which
// did not end normally left in the recovery folder (config/recovery_folder.h;
// copies of programs still running are not among them). The dialog
// (TRecoveryDlg) lists them with their time and title; each copy is opened
// in its window as its real file with the changes unsaved (the user saves it
// through the normal save), deleted, or kept for the next start. Nothing is
// opened or deleted without the user's OK, and no copy replaces a file.

namespace kvf {

class TMainForm;

void OfferRecoveredDocuments(TMainForm& main);
// The offer once the start-up requests already posted have run.
void PostRecoveryOffer(TMainForm& main);

} // namespace kvf
