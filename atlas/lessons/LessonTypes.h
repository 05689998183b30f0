// Small records shared by the lesson windows, the games and the lessons manager.
#pragma once

// Ids the lesson windows, the games and the lessons manager send each other as
// signalItemClicked(int) / slotClickedItem(int).
enum LessonItemId {
    LessonEnd = 5, // leave the lessons
    LessonStart = 7513, // start the chosen lesson (also a game's restart)
    LessonNext = 7514, // "Nächste Aufgabe"
    LessonCloseWindow = 7515, // close the lesson window from outside, then end
    LessonLeave = 7516, // back to the lessons list
    LessonRepeat = 7517, // "Wiederholen"
    LessonSolution = 7518 // "Lösung"
};

// Kinds of lessons: their files begin with "A_" (drag-and-drop) or "G_" (RivArur).
enum LessonKind { DragAndDropKind = 0, RivArurKind = 1 };

class QString;
class QWidget;

// The program's message box when it runs, a plain one otherwise. Yes/No question: true for Yes.
bool askLessonQuestion(QWidget *parent, const QString &title, const QString &text);
void showLessonInformation(QWidget *parent, const QString &title, const QString &text);
