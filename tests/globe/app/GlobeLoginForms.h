// The globe's login as a teacher goes through it: language, "Anmelden", the kind of account
// and the sample teacher's name and password.
#pragma once

#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace globelogin {

// Clicks the button where a user would, inside its frame.
inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// languageRadio names the language's radio button; a failed step fails the calling test.
inline void logInThroughTheForms(CQtAnmeldeDialog *login, const QString &languageRadio)
{
    auto *radio = login->findChild<QRadioButton *>(languageRadio);
    QVERIFY(radio);
    click(radio);
    QVERIFY(radio->isChecked());
    auto *loginButton = login->findChild<QPushButton *>("AnmeldenButton");
    QVERIFY(loginButton);
    click(loginButton);
    CQtAnmeldeDialog2 *kind = login->mKindDialog;
    QVERIFY(kind && kind->isVisible());
    click(kind->findChild<QPushButton *>("pushButtonAnmelden"));
    CQtAnmeldeDialogReg *form = kind->mAccountForm;
    QVERIFY(form && form->isVisible());
    auto *user = form->findChild<QLineEdit *>("benutzerNameEdit");
    auto *password = form->findChild<QLineEdit *>("benutzerPassEdit");
    QVERIFY(user && password);
    user->clear();
    QTest::keyClicks(user, "lehrer");
    password->clear();
    QTest::keyClicks(password, "tafel42");
    click(form->findChild<QPushButton *>("pushButtonAnmelden"));
}

} // namespace globelogin
