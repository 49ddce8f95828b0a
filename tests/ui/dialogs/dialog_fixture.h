// Shared pieces of the data-entry dialog tests: small schemes, typing, showing a dialog, acting in a modal one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "model/scheme.h"

namespace dialogtest {

// Appends segment uz1-uz2 with the given pipe values (return pipe as the supply pipe) and terrain heights.
inline void AddSegment(Scheme& s, int uz1, int uz2, double huz1 = 0, double huz2 = 0, bool konec = false) {
    SegmentTable& t = s.segments;
    t.Append();
    t.field(SegmentField::Label).setString(std::to_string(uz1) + "-" + std::to_string(uz2));
    t.field(SegmentField::InletNode).setInteger(uz1);
    t.field(SegmentField::OutletNode).setInteger(uz2);
    for (SegmentField f : {SegmentField::SupplyDiameter, SegmentField::ReturnDiameter}) t.field(f).setFloat(0.1);
    for (SegmentField f : {SegmentField::SupplyLength, SegmentField::ReturnLength}) t.field(f).setFloat(50);
    for (SegmentField f : {SegmentField::SupplyRoughness, SegmentField::ReturnRoughness}) t.field(f).setFloat(0.5);
    t.field(SegmentField::InletTerrain).setFloat(huz1);
    t.field(SegmentField::OutletTerrain).setFloat(huz2);
    t.field(SegmentField::Terminal).setBoolean(konec);
    t.Post();
}

// Types `text` into `w` key by key (Cyrillic included).
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Shows `dialog` as the active window, as the user would meet it.
inline bool ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

// The objectName of the control that has the keyboard focus in `window`.
inline QString Focused(const QWidget& window) {
    return window.focusWidget() ? window.focusWidget()->objectName() : QString();
}

// Runs `act` on the next modal dialog once it is on screen (polling the event loop the modal dialog runs).
inline void WhenModal(std::function<void(QDialog*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// WhenModal for checks: the dialog is closed afterwards if `checks` left it open (a failed check returns early).
inline void CheckModal(std::function<void(QDialog*)> checks) {
    WhenModal([checks](QDialog* dialog) {
        checks(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace dialogtest
