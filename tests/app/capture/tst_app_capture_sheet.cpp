// The capture sheet's model over a scripted host: the layout and words of
// each phase, the Save button, Paste, the preview's fallback title, the
// project list, every way out of the sheet (and Undo's only when the save is
// gone), and links and pictures dropped on it or handed over at opening.
#include "ImageBytes.h"
#include "FlowRig.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "ui/qml/SavePreviewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Encodes a plain one-colour picture at the asked size. The size is what matters to the tests
// here, since it decides whether the picture sent is smaller than the one dropped.
QByteArray pngBytes(int w, int h)
{
    return imagebytes::png(QSize(w, h), Qt::darkCyan);
}

// A model started with nothing dropped on it, and all it leans on. The host and the clock are
// declared before the model because start() is given both, so they are built first and destroyed
// last; the spy needs a live model and therefore comes after it.
struct Sheet
{
    rig::Host host;
    ManualClock clock;
    std::unique_ptr<CaptureViewModel> model{CaptureViewModel::start(host, std::nullopt, nullptr, clock)};
    QSignalSpy closes{model.get(), &CaptureViewModel::closeRequested};

    // Fills in the text, submits it and runs the model until it is idle, so a caller can check the
    // settled phase at once. Outcomes and routes a test wants have to be scripted on the host
    // before this call.
    void submit(const QString &text)
    {
        model->setLinkText(text);
        model->submit();
        run(model->idle());
    }
};

} // namespace

// Lets a capture outcome travel through a test data column. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(CaptureOutcome)

class TestCaptureSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fresh();
    void saveButton_data();
    void saveButton();
    void noLinkError();
    void paste();
    void phases_data();
    void phases();
    void readingSubtitle();
    void fallbackTitle_data();
    void fallbackTitle();
    void projects();
    void editsReachTheFlow();
    void ways_out();
    void undo_data();
    void undo();
    void droppedLink();
    void droppedPicture();
    void unusableDrops();
    void openedWithADrop();
};

void TestCaptureSheet::fresh()
{
    Sheet s;
    QCOMPARE(s.model->layout(), u"input"_s);
    QCOMPARE(s.model->linkText(), QString());
    QVERIFY(!s.model->saveEnabled());
    QCOMPARE(s.model->error(), QString());
    QVERIFY(!s.model->dropTargeted());
    QCOMPARE(s.model->title(), u"Save to Lurra"_s);
}

void TestCaptureSheet::saveButton_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a word") << u"lamp"_s << false;
    QTest::newRow("a link") << u"https://example.com/lamp"_s << true;
    QTest::newRow("a link in a sentence") << u"this lamp http://example.com/lamp is nice"_s << true;
    QTest::newRow("another scheme") << u"ftp://example.com/lamp"_s << false;
}

void TestCaptureSheet::saveButton()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Sheet s;
    // The spy is in place before the text is set, so the one change is counted, whether or not the
    // text enables the button.
    QSignalSpy changes(s.model.get(), &CaptureViewModel::linkTextChanged);
    s.model->setLinkText(text);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(s.model->saveEnabled(), enabled);
    // Return goes to Save only while it can be pressed.
    s.model->defaultAction();
    run(s.model->idle());
    // The rows with an http or https link reach the host once. The plain word and the ftp address
    // leave the button disabled, so the default action sends nothing.
    QCOMPARE(s.host.links.size(), enabled ? 1 : 0);
}

void TestCaptureSheet::noLinkError()
{
    Sheet s;
    // Return in the field submits whatever it holds; the flow refuses it.
    s.submit(u"lamp"_s);
    // Unlike the default action, submit() does not stop at the disabled button, so the refusal
    // shows as an error. The sheet stays in its input layout and the host is not asked.
    QCOMPARE(s.model->layout(), u"input"_s);
    QCOMPARE(s.model->error(), u"That doesn’t look like a link"_s);
    QVERIFY(s.host.links.isEmpty());
}

void TestCaptureSheet::paste()
{
    Sheet s;
    QClipboard *clipboard = QGuiApplication::clipboard();
    s.model->setLinkText(u"typed"_s);

    // With nothing on the clipboard, pasting must leave what was typed rather than empty the
    // field.
    clipboard->clear();
    s.model->paste();
    QCOMPARE(s.model->linkText(), u"typed"_s);

    // Created without a parent because the clipboard takes ownership of the data in setMimeData().
    // It carries a picture and no text, which also leaves the field alone.
    auto *picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    clipboard->setMimeData(picture);
    s.model->paste();
    QCOMPARE(s.model->linkText(), u"typed"_s);

    // The whole text replaces the typed word; the link is not cut out of its sentence.
    clipboard->setText(u"see https://example.com/pasted"_s);
    s.model->paste();
    QCOMPARE(s.model->linkText(), u"see https://example.com/pasted"_s);
    QVERIFY(s.model->saveEnabled());
    QVERIFY(s.host.links.isEmpty()); // pasting submits nothing
    QCOMPARE(s.model->layout(), u"input"_s);
}

void TestCaptureSheet::phases_data()
{
    QTest::addColumn<CaptureOutcome>("outcome");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("words"); // subtitle (saved) or message
    QTest::addColumn<bool>("existing");

    // The two saved rows differ in the first member of the result: with an id the save is new,
    // with none it was there already, which changes the title, the subtitle and existing().
    QTest::newRow("new save") << CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)}) << u"saved"_s
                              << u"Saved to Lurra"_s << u"Zib will bring it back when it matters"_s << false;
    QTest::newRow("already saved") << CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(u"s1"_s)})
                                   << u"saved"_s << u"Already saved"_s << u"It’s in your Library"_s << true;
    // Both queued rows share a title, and the kept error picks the message: a 401 asks the person
    // to sign in, a network failure promises delivery once the service is reachable.
    QTest::newRow("signed out") << CaptureOutcome::queued(APIError(401, u"UNAUTHENTICATED"_s, u"no"_s)) << u"message"_s
                                << u"Saved for later"_s << u"Sign in to Lurra and it goes up straight away."_s << false;
    QTest::newRow("unreachable") << CaptureOutcome::queued(APIError::networkFailure()) << u"message"_s
                                 << u"Saved for later"_s << u"It goes up as soon as Lurra is reachable."_s << false;
    QTest::newRow("failed") << CaptureOutcome::failed(u"Zib couldn’t keep that"_s) << u"message"_s
                            << u"Zib couldn’t save that"_s << u"Zib couldn’t keep that"_s << false;
}

void TestCaptureSheet::phases()
{
    QFETCH(CaptureOutcome, outcome);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QString, words);
    QFETCH(bool, existing);

    Sheet s;
    s.host.outcomes.append(outcome);
    QStringList seen;
    // Notes the layout at every phase signal, so the comparison below also catches a phase
    // announced twice or one that passes too quickly to be seen after submit().
    QObject::connect(s.model.get(), &CaptureViewModel::phaseChanged, [&] { seen.append(s.model->layout()); });
    s.submit(u"https://example.com/a"_s);
    QCOMPARE(seen, (QStringList{u"saving"_s, layout}));
    QCOMPARE(s.model->layout(), layout);
    QCOMPARE(s.model->title(), title);
    // Queued and failed captures share the message layout, so their words come from message(), and
    // the phase has to tell them apart in the check of asleep() below.
    QCOMPARE(layout == u"saved"_s ? s.model->subtitle() : s.model->message(), words);
    QCOMPARE(s.model->existing(), existing);
    QCOMPARE(s.model->asleep(), s.model->phase() == u"failed"_s);
    QCOMPARE(s.model->preview()->hasSave(), layout == u"saved"_s);
}

void TestCaptureSheet::readingSubtitle()
{
    Sheet s;
    s.host.outcomes.append(CaptureOutcome::saved(rig::reading()));
    Save read = fixtures::save(u"s1"_s);
    read.title = u"Read title"_s;
    // The route is scripted before the capture is submitted, so the later question about job j1
    // finds the finished save with its new title.
    s.host.service->on(u"GET v1/capture/j1"_s,
                       rig::Answer::json(R"({"status":"done","save":)" + rig::saveJson(read) + "}"));
    s.submit(u"https://example.com/a"_s);
    QVERIFY(s.model->reading());
    QCOMPARE(s.model->subtitle(), u"Zib is reading it…"_s);
    QSignalSpy subtitle(s.model.get(), &CaptureViewModel::subtitleChanged);
    // The manual clock holds the model in its reading state until it is moved on. One second is
    // enough for the model to ask about the job, and the answer then arrives through the event
    // loop, hence the retrying check.
    s.clock.advance(1);
    QTRY_VERIFY(!s.model->reading());
    // At least one signal is asked for, not an exact number, because the test only needs to know
    // that a bound subtitle would be refreshed.
    QVERIFY(subtitle.count() >= 1);
    QCOMPARE(s.model->subtitle(), u"Zib will bring it back when it matters"_s);
    QCOMPARE(s.model->preview()->title(), u"Read title"_s);
}

void TestCaptureSheet::fallbackTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no link") << QString() << u"Your save"_s;
    QTest::newRow("www kept") << u"https://www.example.com/a"_s << u"www.example.com"_s;
    QTest::newRow("link in words") << u"look: http://shop.example/x"_s << u"shop.example"_s;
    // QUrl lower-cases a host, so a title taken from QUrl::host() would read shop.example and fail
    // this row. The name has to come from the text as it was typed.
    QTest::newRow("letters as written") << u"https://Shop.Example/x"_s << u"Shop.Example"_s;
}

void TestCaptureSheet::fallbackTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    Sheet s;
    s.model->setLinkText(text);
    QCOMPARE(s.model->fallbackTitle(), title);
    // The preview shows the same fallback as the model, and does so before there is any save.
    QCOMPARE(s.model->preview()->fallbackTitle(), title);
}

void TestCaptureSheet::projects()
{
    Sheet s;
    QVERIFY(s.model->projects().isEmpty());

    // Sheet starts its model while it is being built, which is too early to fill in projects. This
    // host gets its list first and start() is called afterwards.
    rig::Host host;
    host.projectList = {fixtures::project(u"p1"_s, u"Kitchen"_s), fixtures::project(u"p2"_s, u"Trip"_s)};
    std::unique_ptr<CaptureViewModel> model(CaptureViewModel::start(host));
    const QVariantList list = model->projects();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].toMap().value(u"id"_s).toString(), u"p1"_s);
    QCOMPARE(list[1].toMap().value(u"name"_s).toString(), u"Trip"_s);
}

void TestCaptureSheet::editsReachTheFlow()
{
    Sheet s;
    s.host.outcomes.append(CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)}));
    s.submit(u"https://example.com/a"_s);
    s.model->setIntent(u"Visit"_s);
    s.model->setWhen(u"tomorrow"_s);
    s.model->setProjectId(u"p9"_s);
    // A null variant takes the save out of its project. It is sent as an edit of its own, not
    // folded into the p9 edit before it.
    s.model->setProjectId(QVariant());
    s.model->setNote(u"for later"_s);
    s.model->commitNote();
    QCOMPARE(s.model->intent(), QVariant(u"Visit"_s));
    QCOMPARE(s.model->when(), QVariant(u"tomorrow"_s));
    QVERIFY(s.model->projectId().isNull());
    // Five patches: intent, when, the project set, the project cleared, and the note. setNote()
    // and commitNote() together account for one. They go out asynchronously, so the count is
    // retried before the last body is read.
    QTRY_COMPARE(s.host.service->count(u"PATCH v1/saves/s1"_s), 5);
    QCOMPARE(s.host.service->bodies(u"PATCH v1/saves/s1"_s).last(), QByteArray(R"({"why":"for later"})"));
}

void TestCaptureSheet::ways_out()
{
    // Escape closes in every phase, saving included.
    Sheet s;
    s.model->close();
    QCOMPARE(s.closes.count(), 1);

    // Done in the saved layout sends the edited note first.
    s.host.outcomes.append(CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)}));
    // The same sheet carries on after close(), because closing is only a request signalled to
    // whoever shows the sheet. The spy therefore goes on counting from one.
    s.submit(u"https://example.com/a"_s);
    s.model->setNote(u"a gift"_s);
    s.model->defaultAction(); // Return presses Done
    QCOMPARE(s.closes.count(), 2);
    // Checked without waiting: the note's request has already been made when the default action
    // returns.
    QCOMPARE(s.host.service->count(u"PATCH v1/saves/s1"_s), 1);

    // Done in the message layouts only closes.
    Sheet queued;
    queued.host.outcomes.append(CaptureOutcome::queued(APIError::networkFailure()));
    queued.submit(u"https://example.com/a"_s);
    queued.model->done();
    QCOMPARE(queued.closes.count(), 1);
    QVERIFY(queued.host.service->calls.isEmpty());
}

void TestCaptureSheet::undo_data()
{
    QTest::addColumn<rig::Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("deleted") << rig::Answer::json({}, 204) << true;
    // A 404 means the save is gone, which is what undo wanted, so it counts as success just like
    // the 204 above.
    QTest::newRow("already gone") << rig::Answer::json(rig::errorJson(u"NOT_FOUND"_s, u"gone"_s), 404) << true;
    QTest::newRow("refused") << rig::Answer::json(rig::errorJson(u"BOOM"_s, u"no"_s), 500) << false;
}

void TestCaptureSheet::undo()
{
    QFETCH(rig::Answer, answer);
    QFETCH(bool, closes);
    Sheet s;
    s.host.outcomes.append(CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)}));
    s.submit(u"https://example.com/a"_s);
    s.host.service->on(u"DELETE v1/saves/s1"_s, answer);
    s.model->undo();
    run(s.model->idle());
    QCOMPARE(s.closes.count(), closes ? 1 : 0);
    // The host hears of a removal only when the save is really gone. After the 500 the sheet stays
    // open with an error, so the person can try again.
    QCOMPARE(s.host.removed.size(), closes ? 1 : 0);
    QCOMPARE(s.model->error().isEmpty(), closes);
    QCOMPARE(s.model->layout(), u"saved"_s);
}

void TestCaptureSheet::droppedLink()
{
    Sheet s;
    QMimeData data;
    data.setUrls({QUrl(u"https://example.com/dropped"_s)});
    // No outcome was scripted for this drop, and the host then answers with a save, as the layout
    // check below shows.
    run(s.model->drop(data));
    QCOMPARE(s.model->linkText(), u"https://example.com/dropped"_s);
    QCOMPARE(s.host.links.size(), 1);
    QCOMPARE(s.host.links.first().url, u"https://example.com/dropped"_s);
    QCOMPARE(s.model->layout(), u"saved"_s);

    // A drop in any phase starts a new submission on the same flow.
    s.host.outcomes.append(CaptureOutcome::queued(APIError::networkFailure()));
    QMimeData again;
    again.setUrls({QUrl(u"https://example.com/again"_s)});
    run(s.model->drop(again));
    QCOMPARE(s.host.links.size(), 2);
    QCOMPARE(s.model->layout(), u"message"_s);
}

void TestCaptureSheet::droppedPicture()
{
    Sheet s;
    s.model->setLinkText(u"left as it was"_s);
    QMimeData data;
    // Wider than what is sent. The long side is brought down from 3000 to 2048, and the height
    // follows as 1000 × 2048 / 3000 = 682.67, cut to 682. The PNG leaves as a JPEG.
    data.setData(u"image/png"_s, pngBytes(3000, 1000));
    run(s.model->drop(data));
    QCOMPARE(s.host.images.size(), 1);
    const ImageCapture sent = s.host.images.first();
    QCOMPARE(sent.image->mimeType, u"image/jpeg"_s);
    QCOMPARE(QSize(int(sent.image->width), int(sent.image->height)), QSize(2048, 682));
    QVERIFY(!sent.page);
    QCOMPARE(s.model->linkText(), u"left as it was"_s);
    QVERIFY(s.host.links.isEmpty());
    // The field's text holds no link, so the title falls back to the general words even though a
    // picture was captured.
    QCOMPARE(s.model->fallbackTitle(), u"Your save"_s);
}

void TestCaptureSheet::unusableDrops()
{
    Sheet s;
    QMimeData broken;
    broken.setData(u"image/png"_s, "not a picture");
    run(s.model->drop(broken));
    QMimeData other;
    // Dropped on an open sheet, a link of another scheme is ignored without a message. Handed over
    // at opening, the same link is submitted and refused with an error, as openedWithADrop()
    // checks.
    other.setUrls({QUrl(u"ftp://example.com/f"_s)});
    run(s.model->drop(other));
    QMimeData nothing;
    run(s.model->drop(nothing));
    QCOMPARE(s.model->layout(), u"input"_s);
    QCOMPARE(s.model->linkText(), QString());
    QCOMPARE(s.model->error(), QString());
    QVERIFY(s.host.images.isEmpty() && s.host.links.isEmpty());
}

void TestCaptureSheet::openedWithADrop()
{
    rig::Host host;
    ManualClock clock;
    // All three models share one host and one clock, which outlive them, so the counts below add
    // up across the models. start() submits the drop by itself; no submit() is called.
    std::unique_ptr<CaptureViewModel> link(
        CaptureViewModel::start(host, Drop::link(QUrl(u"https://example.com/opened"_s)), nullptr, clock));
    run(link->idle());
    QCOMPARE(link->linkText(), u"https://example.com/opened"_s);
    QCOMPARE(host.links.size(), 1);

    std::unique_ptr<CaptureViewModel> picture(
        CaptureViewModel::start(host, Drop::image(pngBytes(20, 10)), nullptr, clock));
    run(picture->idle());
    QCOMPARE(host.images.size(), 1);
    QCOMPARE(picture->layout(), u"saved"_s);

    // A link of another scheme is refused by the flow, with its message.
    std::unique_ptr<CaptureViewModel> other(
        CaptureViewModel::start(host, Drop::link(QUrl(u"ftp://example.com/f"_s)), nullptr, clock));
    run(other->idle());
    QCOMPARE(other->layout(), u"input"_s);
    QCOMPARE(other->error(), u"That doesn’t look like a link"_s);
}

QTEST_MAIN(TestCaptureSheet)
#include "tst_app_capture_sheet.moc"
