#pragma once

#include "api/LinkCapture.h"
#include "api/Project.h"
#include "api/Save.h"
#include "services/CaptureOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class LurraServices;

// What a capture flow needs from its surroundings: the application's app
// model, or the share target's host. The flow delivers its capture through
// one of the two capture calls, then reports every later copy of its save
// from the service and the save's removal when the person undoes it.
class CaptureHost
{
public:
    virtual ~CaptureHost() = default;

    // The container whose client the flow polls and edits with.
    virtual LurraServices &services() const = 0;
    // The projects the capture sheet offers (empty while none are known).
    virtual QList<Project> projects() const = 0;

    // Hand one capture over; the outcome says what became of it.
    virtual QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture) = 0;
    virtual QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture) = 0;

    // A copy of the flow's save as the service sent it.
    virtual void saveChanged(const Save &save) = 0;
    // The flow's save was deleted (the capture was undone).
    virtual void saveRemoved(const QString &saveId) = 0;
};
