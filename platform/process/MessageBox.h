#pragma once

class QMessageBox;

namespace platform {

// A run without a display (the command line's print and registration switches
// over ssh or from cron) has nobody to read a box nor press its OK: its
// messages go to standard error instead. main() decides, once.
void SetMessageBoxesToStandardError(bool toStandardError);
bool MessageBoxesGoToStandardError();

// Use in place of box.exec(). Shows box modally and returns the button pressed;
// where messages go to standard error, writes "<program>: <text>" there and
// returns QMessageBox::Ok at once, as if OK had been pressed.
int ExecMessageBox(QMessageBox& box);

}  // namespace platform
