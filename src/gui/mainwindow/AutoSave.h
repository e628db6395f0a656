#pragma once
// The window's recovery copy: while the map differs from its file, a copy is written now
// and then (TAutoSaveSchedule) on a worker thread; a save or a clean exit removes it. At the
// first activation, a copy left by a window that ended without its exit handling is offered:
// Recover, Open the saved file, or Discard.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "core/recovery/RecoveryWriter.h"

class TMainForm;
class TMapDocument;
class TSettings;

class TAutoSave : public QObject {
    Q_OBJECT
public:
    // Copies go to the recovery folder of the user's state folder (none when the
    // environment names no home).
    TAutoSave(TMapDocument& Doc, TSettings& Settings, TMainForm& Window);
    ~TAutoSave() override;

    // After every change of the map or its file: a copy becomes due, or (the map is as its
    // file has it) the copy goes.
    void DocumentChanged();
    // Before a save: waits for a copy still being written.
    void WaitForWrite();
    // The clean exit: the copy goes.
    void Finish();
    // Offers the newest copy left by a window that no longer runs. True when a map was
    // opened: the copy, or the file it belongs to.
    bool OfferRecovery();

    // The copy's files (empty paths when there is no recovery folder).
    TRecoverySlot Slot() const;
    // When the next copy is due, in milliseconds from now; -1 when none is.
    int MillisecondsToNextCopy() const;

public slots:
    // Writes a copy now when the map differs from its file (the timer's slot).
    void WriteCopy();

private:
    void Schedule();

    TMapDocument& Doc;
    TSettings& Settings;
    TMainForm& Window;
    QTimer Timer;
    QElapsedTimer Clock;
    TAutoSaveSchedule Plan;
    std::unique_ptr<TRecoveryWriter> Writer; // null without a recovery folder
};
