// The standard dialogs (files, messages, input, colours, fonts, progress) in the system's own
// colours. The program's style sheet gives captions the light ink of its dark panels and takes
// the frame off text fields, and panels hand their background down to every child, dialogs
// included: a standard dialog met both and drew white captions on white and borderless fields.
#pragma once

class QApplication;
class QDialog;

// Gives the dialog a sheet of its own in the system palette's colours.
void useSystemColours(QDialog *dialog);

// Sets the program's style sheet on the application and keeps every standard dialog out of it.
void setApplicationStyle(QApplication *app);
