// The capture sheet in each of its states, light and dark, on a real X
// server: the PNGs stay under the build tree (screenshots/capture), and the
// checks look for what each layout puts where: the sheet's width and paper,
// the field's border, the buttons of each layout, the error line and the
// dashed outline of a drag.
#include "FlowRig.h"
#include "ScreenshotRig.h"

#include "app/capture/qml/CaptureViewModel.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The plugin is linked statically, so it has to be named here for the "import Lurra.Capture" in
// show() to resolve.
Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

using namespace Qt::StringLiterals;

// Lets test rows hold a CaptureOutcome as a column and QFETCH read it back.
Q_DECLARE_METATYPE(CaptureOutcome)
using ImageChecks::count;
using ImageChecks::near;

namespace { } // namespace

// Each test follows the same path: model() builds the view model on a fake host and clock, show()
// opens the sheet on it, the test changes the state, waits for the layout and grabs a picture. The
// fixture's members are built afresh for each run and dropped in cleanup().
class TestCaptureScreenshots : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"capture"_s};
    // The model is given references to the host and the clock, so it is declared after them and
    // destroyed before them.
    std::unique_ptr<rig::Host> m_host;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CaptureViewModel> m_model;

    // Call this before show(), which hands the view whatever m_model holds at that moment. It is
    // also the only place where m_host is made, so a test can set up the host only afterwards.
    CaptureViewModel &model()
    {
        m_host = std::make_unique<rig::Host>();
        m_clock = std::make_unique<ManualClock>();
        m_model.reset(CaptureViewModel::start(*m_host, std::nullopt, nullptr, *m_clock));
        return *m_model;
    }

    bool show()
    {
        // The view receives a plain pointer to the model; ownership stays with m_model, so the
        // window has to be closed before the model goes.
        return m_shots.show("import Lurra.Capture\nCaptureView {}\n",
                            {{u"model"_s, QVariant::fromValue(m_model.get())}}, {}, true);
    }
    QImage grab(const QString &name) { return m_shots.grab(u"capture-"_s + name); }

    // The parts every layout shares: 440 wide, paper at the edges, no outline.
    void checkFrame(const QImage &img)
    {
        QCOMPARE(img.width(), 440);
        QVERIFY(near(img.pixel(2, 2), m_shots.rgb(Lu::Colors::paper)));
        QVERIFY(near(img.pixel(437, img.height() - 3), m_shots.rgb(Lu::Colors::paper)));
        // This is the strip in which dragOver() finds the outline. Here not a single ember pixel
        // may appear in it.
        QCOMPARE(count(img, QRect(6, 40, 2, img.height() - 80), m_shots.rgb(Lu::Colors::ember), 12), 0);
    }

    void submit(CaptureOutcome outcome, const QString &link = u"https://www.example.com/lamp"_s)
    {
        // The answer has to be in the host's list before the model asks for it. The wait at the
        // end lets callers go on with a settled phase.
        m_host->outcomes.append(std::move(outcome));
        m_model->setLinkText(link);
        m_model->submit();
        QTRY_VERIFY(m_model->phase() != u"saving"_s);
    }

private Q_SLOTS:
    // Data given for initTestCase applies to the whole class: every test runs once for each
    // appearance, on top of its own rows.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void initTestCase() { QVERIFY(m_shots.start()); }
    void init()
    {
        m_shots.useAppearance();
        // The pattern matches any message, so a warning from QML, such as a failed binding, fails
        // the test even when the picture looks right.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    void cleanup()
    {
        // The order matters: the window uses the model, and the model uses the host and the clock,
        // so each goes before what it depends on.
        m_shots.close();
        m_model.reset();
        m_host.reset();
        m_clock.reset();
    }

    void inputEmpty()
    {
        model();
        QVERIFY(show());
        // The border checked below is that of the focused field, so the grab has to wait for the
        // focus.
        QTRY_VERIFY(m_shots.item(u"linkField"_s)->hasActiveFocus());
        const QImage img = grab(u"input"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"Save to Lurra"_s));
        QVERIFY(m_shots.shows(u"· or drop a link or a picture here"_s));
        QVERIFY(!m_shots.item(u"saveButton"_s)->isEnabled());
        QVERIFY(!m_shots.item(u"errorLine"_s));
        // The focused field: 44 high, a 1.5 ember border on the card colour.
        QQuickItem *field = m_shots.item(u"linkField"_s);
        QCOMPARE(field->height(), 44.0);
        const QRect r = m_shots.rectOf(field);
        // The strip is 40 wide and 2 high and starts 20 in, clear of the corner. A border of 1.5
        // fills one row fully, 40 pixels, and the second only in part, so more than 30 is met by
        // the full row alone.
        QVERIFY(count(img, QRect(r.left() + 20, r.top(), 40, 2), m_shots.rgb(Lu::Colors::ember), 40) > 30);
        QVERIFY(near(img.pixel(r.center().x(), r.top() + 8), m_shots.rgb(Lu::Colors::card)));
        // 20 of padding: the header starts 20 in.
        QCOMPARE(m_shots.rectOf(field).left(), 20);
    }

    void inputWithError()
    {
        model();
        QVERIFY(show());
        m_model->setLinkText(u"a lamp I liked"_s);
        m_model->submit();
        QTRY_VERIFY(m_shots.item(u"errorLine"_s));
        const QImage img = grab(u"input-error"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"That doesn’t look like a link"_s));
        // Finding the item is not enough: some pixels in the error colour show that its text was
        // really painted.
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"errorLine"_s)), m_shots.rgb(Lu::Colors::emberDark), 40) > 20);
        QVERIFY(!m_shots.item(u"saveButton"_s)->isEnabled());

        // A new text that is a link makes saving possible again after the error.
        m_model->setLinkText(u"https://example.com/lamp"_s);
        QTRY_VERIFY(m_shots.item(u"saveButton"_s)->isEnabled());
        grab(u"input-link"_s);
    }

    void dragOver()
    {
        model();
        QVERIFY(show());
        m_model->setDropTargeted(true);
        QTRY_VERIFY(m_shots.item(u"dropHighlight"_s));
        const QImage img = grab(u"drop-targeted"_s);
        // The dashed outline 6 in from the edges: dashes and gaps down the left side.
        const int ember = count(img, QRect(6, 40, 2, img.height() - 80), m_shots.rgb(Lu::Colors::ember), 40);
        // The strip is 2 wide, so a picture 280 high gives 200 rows and 400 pixels. The count must
        // be above 66, which a stray mark would not reach, and below 390, which a solid line would
        // exceed.
        QVERIFY2(ember > (img.height() - 80) / 3, qPrintable(QString::number(ember)));
        QVERIFY(ember < (img.height() - 80) * 2 - 10); // not a solid line
        m_model->setDropTargeted(false);
        QTRY_VERIFY(!m_shots.item(u"dropHighlight"_s));
    }

    void saving()
    {
        model();
        QVERIFY(show());
        // The host keeps its answer back until releaseCapture(); otherwise the saving layout could
        // be gone before it is grabbed.
        m_host->hold = true;
        m_model->setLinkText(u"https://example.com/lamp"_s);
        m_model->submit();
        QTRY_VERIFY(m_shots.item(u"savingLayout"_s));
        const QImage img = grab(u"saving"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"Saving…"_s));
        QVERIFY(m_shots.item(u"savingLayout"_s)->height() >= 80);
        m_host->releaseCapture();
        QTRY_VERIFY(m_shots.item(u"savedLayout"_s));
    }

    void savedNew()
    {
        model();
        m_host->projectList = {fixtures::project(u"p1"_s, u"Kitchen"_s), fixtures::project(u"p2"_s, u"Trip"_s)};
        QVERIFY(show());
        Save save = rig::reading().save;
        save.title = u"A lamp with a brass arm"_s;
        // The result carries a job id, "j1", and the sheet then says that the save is being read
        // and offers Undo. savedExisting() passes none and expects "Already saved" without Undo.
        submit(CaptureOutcome::saved(CaptureResult{u"j1"_s, save}));
        QTRY_VERIFY(m_shots.item(u"savedLayout"_s));
        const QImage img = grab(u"saved-reading"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"Saved to Lurra"_s));
        QVERIFY(m_shots.shows(u"Zib is reading it…"_s));
        QVERIFY(m_shots.shows(u"A lamp with a brass arm"_s));
        QVERIFY(m_shots.shows(u"Add to a project"_s));
        QVERIFY(m_shots.item(u"undoButton"_s));
        QVERIFY(m_shots.item(u"doneButton"_s));
        // Undo at the leading edge, Done at the trailing edge.
        QCOMPARE(m_shots.rectOf(m_shots.item(u"undoButton"_s)).left(), 20);
        // QRect::right() is the last column inside the rectangle, not the edge after it: 440 less
        // 20 of padding is 420, so the last column is 419.
        QCOMPARE(m_shots.rectOf(m_shots.item(u"doneButton"_s)).right(), 419);
        QCOMPARE(m_shots.item(u"doneButton"_s)->height(), 44.0);
    }

    void savedExisting()
    {
        model();
        QVERIFY(show());
        submit(CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(u"s1"_s)}));
        m_model->setIntent(u"Buy"_s);
        QTRY_VERIFY(m_shots.item(u"savedLayout"_s));
        const QImage img = grab(u"saved-existing"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"Already saved"_s));
        QVERIFY(m_shots.shows(u"It’s in your Library"_s));
        QVERIFY(!m_shots.item(u"undoButton"_s));
        QVERIFY(!m_shots.shows(u"Add to a project"_s));
    }

    void savedWithEditError()
    {
        model();
        QVERIFY(show());
        submit(CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(u"s1"_s)}));
        // The answer is set up before setWhen(), which sends the edit. The path ends in s1, the id
        // of the save that submit() has just delivered. The sheet must show its own wording for a
        // 500, not the "no" from the reply.
        m_host->service->on(u"PATCH v1/saves/s1"_s, rig::Answer::json(rig::errorJson(u"BOOM"_s, u"no"_s), 500));
        m_model->setWhen(u"tomorrow"_s);
        QTRY_VERIFY(m_shots.item(u"errorLine"_s));
        const QImage img = grab(u"saved-error"_s);
        checkFrame(img);
        QVERIFY(m_shots.shows(u"Something went wrong on our side"_s));
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"errorLine"_s)), m_shots.rgb(Lu::Colors::emberDark), 40) > 20);
    }

    void messages_data()
    {
        QTest::addColumn<CaptureOutcome>("outcome");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Both queued outcomes share the title, and the error inside decides the message: a 401
        // asks for a sign-in, a network failure promises a later try. The name column keeps their
        // pictures apart.
        QTest::newRow("signed out") << CaptureOutcome::queued(APIError(401, u"UNAUTHENTICATED"_s, u"no"_s))
                                    << u"queued-signed-out"_s << u"Saved for later"_s
                                    << u"Sign in to Lurra and it goes up straight away."_s;
        QTest::newRow("unreachable") << CaptureOutcome::queued(APIError::networkFailure()) << u"queued"_s
                                     << u"Saved for later"_s << u"It goes up as soon as Lurra is reachable."_s;
        // The text of a failed outcome is shown word for word.
        QTest::newRow("failed") << CaptureOutcome::failed(u"That link is too long for Lurra"_s) << u"failed"_s
                                << u"Zib couldn’t save that"_s << u"That link is too long for Lurra"_s;
    }
    void messages()
    {
        QFETCH(CaptureOutcome, outcome);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, message);
        model();
        QVERIFY(show());
        submit(outcome);
        QTRY_VERIFY(m_shots.item(u"messageLayout"_s));
        const QImage img = grab(name);
        checkFrame(img);
        QVERIFY(m_shots.shows(title));
        QVERIFY(m_shots.shows(message));
        QQuickItem *done = m_shots.item(u"doneButton"_s);
        QVERIFY(done);
        QCOMPARE(m_shots.rectOf(done).right(), 419);
        QVERIFY(!m_shots.item(u"undoButton"_s));
        // The message is painted in the secondary colour, which also tells it apart from an error
        // line.
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"message"_s)), m_shots.rgb(Lu::Colors::secondary), 40) > 20);
    }

    // The link typed and sent with Return; one more Return in the layout
    // that follows presses its default action (Done, or nothing while
    // saving) and never sends the link again from the hidden field.
    void returnInEachLayout_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<CaptureOutcome>("outcome");
        QTest::addColumn<QString>("layout");
        // How many close requests the second Return must cause: one where Done is the default
        // action, none while saving.
        QTest::addColumn<int>("closes");
        const CaptureOutcome saved = CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)});
        QTest::newRow("saving") << true << saved << u"savingLayout"_s << 0;
        QTest::newRow("saved") << false << saved << u"savedLayout"_s << 1;
        QTest::newRow("queued") << false << CaptureOutcome::queued(APIError::networkFailure()) << u"messageLayout"_s
                                << 1;
        QTest::newRow("failed") << false << CaptureOutcome::failed(u"no"_s) << u"messageLayout"_s << 1;
    }
    void returnInEachLayout()
    {
        QFETCH(bool, hold);
        QFETCH(CaptureOutcome, outcome);
        QFETCH(QString, layout);
        QFETCH(int, closes);
        model();
        // The spy is connected before any key is sent, so that no close request is missed.
        QSignalSpy closed(m_model.get(), &CaptureViewModel::closeRequested);
        // The submit() helper is not used here, as it would call the model directly and pass by
        // the field and its handling of Return.
        m_host->outcomes.append(outcome);
        m_host->hold = hold;
        QVERIFY(show());
        // Key events reach the field only in an active window, and only once it has the focus.
        QVERIFY(QTest::qWaitForWindowActive(m_shots.window()));
        QTRY_VERIFY(m_shots.item(u"linkField"_s)->hasActiveFocus());
        for (const char c : QByteArrayView("https://example.com/lamp"))
            QTest::keyClick(m_shots.window(), c);
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        // The second Return must wait for the new layout; pressed earlier it would still go to the
        // input layout.
        QTRY_VERIFY(m_shots.item(layout));
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        // One link at the host after two presses of Return: the second did not submit again.
        QCOMPARE(m_host->links.size(), 1);
        QCOMPARE(closed.size(), closes);
        // The input layout is no longer showing, so this lookup passes false, unlike the others.
        // The hidden field must have given up the focus, or it would go on receiving keys.
        QVERIFY(!m_shots.item(u"linkField"_s, false)->hasActiveFocus());
        // In the "saving" row the capture is still held at this point, so it is let go before
        // cleanup() takes the model and host apart.
        m_host->releaseCapture();
    }
};

// Unlike the helpers' test, this one opens windows and so needs the main that creates a GUI
// application.
QTEST_MAIN(TestCaptureScreenshots)
#include "tst_app_capture_screenshots.moc"
