#pragma once
// What a drop area (DropTarget of Lurra.UI) hands the drags over it to: the
// model of a surface that takes dropped links and pictures. A view model
// inherits it beside QObject and is given to the area as its `receiver`.

class QMimeData;

class DropReceiver
{
public:
    virtual ~DropReceiver() = default;

    // Whether a drag carrying `data` may be dropped here; a refused drag
    // shows no target and cannot be dropped.
    virtual bool acceptsDrag(const QMimeData &data) const = 0;
    // A drag that may be dropped is over the area (true), or has left it or
    // been dropped (false).
    virtual void dragTargeted(bool targeted) { (void)targeted; }
    // What was dropped. The data lives only as long as the call: read it now.
    virtual void receiveDrop(const QMimeData &data) = 0;
};
