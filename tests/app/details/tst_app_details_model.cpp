// The details pane's model over the scripted app rig: what the drafts send
// and when, what happens when the save cannot be reloaded, which sections a
// save shows, and what the chips and quick actions do.
#include "AppRig.h"
#include "RunTask.h"

#include "app/details/qml/SaveDetailsModel.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A rig signed in as u1 with the library given, and a pane for `saveId`.
struct Fixture
{
    explicit Fixture(const QList<Save> &library = {fixtures::save(u"s1"_s, u"p1"_s)},
                     const QList<Project> &projects = {trip()})
    {
        rig.startSignedIn(fixtures::me(u"u1"_s), projects, library);
        // Edits succeed with the service's copy.
        rig.api->on(u"patchSave"_s, [this](const FakeStoreAPI::Call &call) {
            return std::any(rig.model->store().save(call.args.value(0)).value_or(fixtures::save(call.args.value(0))));
        });
    }

    static Project trip()
    {
        Project p = fixtures::project(u"p1"_s, u"Trip"_s);
        p.saves = 2;
        p.members = QList<ProjectMember>{{u"u1"_s, u"Ada Lovelace"_s, u"owner"_s, {}},
                                         {u"u2"_s, u"Grace Hopper"_s, u"member"_s, {}}};
        return p;
    }

    std::unique_ptr<SaveDetailsModel> open(const QString &saveId, const QString &from = {})
    {
        rig.router.inspect(saveId, from);
        return std::make_unique<SaveDetailsModel>(
            SaveDetailsModel::Parts{*rig.model, rig.router, *rig.toaster, *rig.actions, &rig.opener, {}}, saveId, from);
    }

    // The bodies of the edits sent for `saveId`.
    QStringList sent(const QString &saveId) const
    {
        QStringList bodies;
        const auto calls = rig.api->calls(u"patchSave"_s);
        qsizetype k = 0;
        for (const auto &[op, body] : rig.api->bodies) {
            if (op != u"patchSave"_s)
                continue;
            if (calls.value(k)->args.value(0) == saveId)
                bodies.append(QString::fromUtf8(body));
            ++k;
        }
        return bodies;
    }

    AppRig rig;
};

} // namespace

class TestDetailsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleCommit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body"); // empty: nothing is sent
        QTest::newRow("cleaned") << u"  Blue   lamp \n"_s << uR"({"title":"Blue lamp"})"_s;
        QTest::newRow("only spaces") << u"  \n "_s << QString();
        QTest::newRow("the stored title") << u" Save  s1"_s << QString();
    }
    void titleCommit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, body);
        Fixture f;
        auto details = f.open(u"s1"_s);
        QCOMPARE(details->editTitle(typed), typed);
        QCOMPARE(details->titleText(), typed);
        details->commitTitle();
        QCOMPARE(f.sent(u"s1"_s), body.isEmpty() ? QStringList() : QStringList{body});
        // The draft is gone either way: the field shows the store's title.
        QVERIFY(!details->titleDraft());
        QCOMPARE(details->titleText(), body.isEmpty() ? u"Save s1"_s : u"Blue lamp"_s);
    }

    void noteCommit_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        QTest::newRow("cleared to spaces") << u"Gift for Sam"_s << u"   "_s << uR"({"why":null})"_s;
        QTest::newRow("same once cleaned") << u"Gift for Sam"_s << u" Gift  for Sam "_s << QString();
        QTest::newRow("new note") << u"-"_s << u"For  the hall"_s << uR"({"why":"For the hall"})"_s;
        QTest::newRow("empty stays empty") << u"-"_s << u" "_s << QString();
    }
    void noteCommit()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, body);
        Save s = fixtures::save(u"s1"_s);
        if (stored != u"-"_s)
            s.why = stored;
        Fixture f({s});
        auto details = f.open(u"s1"_s);
        details->editWhy(typed);
        details->commitWhy();
        QCOMPARE(f.sent(u"s1"_s), body.isEmpty() ? QStringList() : QStringList{body});
        QVERIFY(!details->whyDraft());
    }

    void draftsAreCut()
    {
        Save s = fixtures::save(u"s1"_s);
        s.title = QString(100, u't');
        Fixture f({s});
        auto details = f.open(u"s1"_s);
        // The field showing the stored title again is no edit.
        details->editTitle(QString(100, u't'));
        QVERIFY(!details->titleDraft());
        // A keystroke in a title stored longer than 80 keeps all of it.
        QCOMPARE(details->editTitle(QString(101, u't')).size(), 100);
        // A note is cut at 80, whatever is pasted.
        QCOMPARE(details->editWhy(QString(90, u'n')).size(), 80);
        QVERIFY(details->counterShown());
        QVERIFY(details->counterFull());
        QCOMPARE(details->counterText(), u"80/80"_s);
        QCOMPARE(details->counterName(), u"80 of 80 characters"_s);
        // A full note takes no further key: the field is told to show the 80 again.
        QSignalSpy changed(details.get(), &SaveDetailsModel::changed);
        QCOMPARE(details->editWhy(QString(80, u'n') + u'x'), QString(80, u'n'));
        QCOMPARE(changed.size(), 1);
        details->editWhy(QString(59, u'n'));
        QVERIFY(!details->counterShown());
        details->editWhy(QString(60, u'n'));
        QVERIFY(details->counterShown());
        QVERIFY(!details->counterFull());
    }

    // Every way the pane goes sends what is typed, for its own save.
    void commitWhenThePaneGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closed") << u"close"_s;
        QTest::newRow("another save opened") << u"another"_s;
        QTest::newRow("destroyed") << u"destroy"_s;
    }
    void commitWhenThePaneGoes()
    {
        QFETCH(QString, how);
        Fixture f({fixtures::save(u"s1"_s), fixtures::save(u"s2"_s)});
        auto details = f.open(u"s1"_s);
        details->editTitle(u"Lamp"_s);
        details->editWhy(u"For the hall"_s);
        if (how == u"close"_s)
            details->close();
        else if (how == u"another"_s)
            f.rig.router.inspect(u"s2"_s);
        else
            details.reset();
        QCOMPARE(f.sent(u"s1"_s), (QStringList{uR"({"title":"Lamp"})"_s, uR"({"why":"For the hall"})"_s}));
        QVERIFY(f.sent(u"s2"_s).isEmpty());
        if (how == u"close"_s)
            QCOMPARE(f.rig.router.inspected(), QString());
    }

    // A title or note the service refuses comes back in its field with the
    // reason while the pane is shown (the store has put the stored value
    // back), and the next commit sends it again; a pane that has gone leaves
    // the refusal to a toast.
    void aRefusedDraftComesBack_data()
    {
        QTest::addColumn<bool>("title"); // else the note
        QTest::addColumn<bool>("away"); // no answer at all; else a 503
        QTest::addColumn<bool>("closed"); // the pane closed with the commit
        QTest::addColumn<QString>("reason");
        const QString away = u"Can’t reach Lurra right now"_s;
        const QString ourSide = u"Something went wrong on our side"_s;
        QTest::newRow("title, service away") << true << true << false << away;
        QTest::newRow("title, 5xx") << true << false << false << ourSide;
        QTest::newRow("note, service away") << false << true << false << away;
        QTest::newRow("note, 5xx") << false << false << false << ourSide;
        QTest::newRow("title, pane closed") << true << false << true << ourSide;
        QTest::newRow("note, pane closed") << false << true << true << away;
    }
    void aRefusedDraftComesBack()
    {
        QFETCH(bool, title);
        QFETCH(bool, away);
        QFETCH(bool, closed);
        QFETCH(QString, reason);
        Save stored = fixtures::save(u"s1"_s);
        stored.why = u"Gift"_s;
        Fixture f({stored});
        auto details = f.open(u"s1"_s);
        if (away)
            f.rig.api->alwaysFail(u"patchSave"_s, APIError::networkFailure());
        else
            f.rig.api->alwaysFail(u"patchSave"_s, fixtures::error(503, u"UNAVAILABLE"_s));
        const int toasts = f.rig.toaster->serial();
        const QString typed = u"Blue  lamp"_s;
        const auto text = [&] { return title ? details->titleText() : details->noteText(); };
        const auto reasonShown = [&] { return title ? details->titleError() : details->noteError(); };
        const auto commit = [&] { title ? details->commitTitle() : details->commitWhy(); };
        title ? details->editTitle(typed) : details->editWhy(typed);
        if (closed)
            details->close();
        else
            commit();
        QTRY_COMPARE(f.rig.api->count(u"patchSave"_s), 1);
        QCoreApplication::processEvents();
        // The store's copy is as it was.
        QCOMPARE(f.rig.model->store().save(u"s1"_s)->title, stored.title);
        QCOMPARE(f.rig.model->store().save(u"s1"_s)->why, stored.why);
        if (closed) {
            QTRY_COMPARE(f.rig.toaster->message(), reason);
            QCOMPARE(text(), title ? stored.title : *stored.why);
            QCOMPARE(reasonShown(), QString());
            return;
        }
        QCOMPARE(text(), typed);
        QCOMPARE(reasonShown(), reason);
        QCOMPARE(f.rig.toaster->serial(), toasts);

        // Return (or leaving the field) sends it again.
        f.rig.api->on(u"patchSave"_s,
                      [](const FakeStoreAPI::Call &call) { return std::any(fixtures::save(call.args.value(0))); });
        commit();
        QCOMPARE(f.rig.api->count(u"patchSave"_s), 2);
        QCOMPARE(f.sent(u"s1"_s).last(), title ? uR"({"title":"Blue lamp"})"_s : uR"({"why":"Blue lamp"})"_s);
        QCOMPARE(reasonShown(), QString());
        QVERIFY(!(title ? details->titleDraft() : details->whyDraft()));
    }

    void draftOfAVanishedSaveStays()
    {
        Fixture f;
        auto details = f.open(u"s1"_s);
        details->editTitle(u"Lamp"_s);
        f.rig.model->store().removeSave(u"s1"_s);
        details->commitTitle();
        QVERIFY(f.sent(u"s1"_s).isEmpty());
        QCOMPARE(details->titleDraft(), u"Lamp"_s);
    }

    // A reload that brings nothing: gone only when the service says so.
    void reload_data()
    {
        QTest::addColumn<QString>("code"); // the service's answer; empty: the save
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("stays");
        QTest::newRow("fresh copy") << QString() << false << QString() << true;
        QTest::newRow("not found, copy in memory") << u"NOT_FOUND"_s << true << u"That one’s gone"_s << false;
        QTest::newRow("not found") << u"NOT_FOUND"_s << false << u"That one’s gone"_s << false;
        QTest::newRow("network, copy in memory") << u"NETWORK"_s << true << QString() << true;
        QTest::newRow("network, nothing in memory")
            << u"NETWORK"_s << false << u"Can’t reach Lurra right now"_s << false;
        QTest::newRow("server error, nothing in memory")
            << u"INTERNAL"_s << false << u"Something went wrong on our side"_s << false;
    }
    void reload()
    {
        QFETCH(QString, code);
        QFETCH(bool, inMemory);
        QFETCH(QString, toast);
        QFETCH(bool, stays);
        Fixture f(inMemory ? QList<Save>{fixtures::save(u"s1"_s)} : QList<Save>{});
        if (code.isEmpty())
            f.rig.api->always(u"save"_s, fixtures::save(u"s1"_s));
        else
            f.rig.api->alwaysFail(u"save"_s, fixtures::error(code == u"NOT_FOUND"_s ? 404 : 0, code));
        auto details = f.open(u"s1"_s);
        QCOMPARE(details->loaded(), inMemory);
        details->start();
        QCOMPARE(f.rig.api->count(u"save"_s), 1);
        QCOMPARE(f.rig.toaster->message(), toast);
        QCOMPARE(f.rig.router.inspected(), stays ? u"s1"_s : QString());
        QCOMPARE(details->loaded(), stays);
        // The load runs once, even when asked again.
        details->start();
        QCOMPARE(f.rig.api->count(u"save"_s), 1);
    }

    void unconfirmedSaveIsNotFetched()
    {
        Fixture f;
        auto details = f.open(u"tmp-1"_s);
        details->start();
        QCOMPARE(f.rig.api->count(u"save"_s), 0);
        QCOMPARE(f.rig.toaster->message(), u"That one’s gone"_s);
        QCOMPARE(f.rig.router.inspected(), QString());
    }

    void sections_data()
    {
        QTest::addColumn<QString>("adder"); // "" mine, else the save's userId
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("why");
        // What shows: a word per section shown.
        QTest::addColumn<QString>("shown");

        const QString mineAll = u"done share delete note moment remindMe project"_s;
        QTest::newRow("mine, ready") << ""
                                     << "ready" << false << ""
                                     << ""
                                     << "" << mineAll;
        QTest::newRow("mine, reading") << ""
                                       << "processing" << false << ""
                                       << ""
                                       << "" << u"reading share delete note moment remindMe project"_s;
        QTest::newRow("mine, watched and failed") << ""
                                                  << "failed" << true << ""
                                                  << ""
                                                  << "" << u"reading share delete note moment remindMe project"_s;
        QTest::newRow("mine, failed") << ""
                                      << "failed" << false << ""
                                      << ""
                                      << "" << u"failed retry share delete note moment remindMe project"_s;
        QTest::newRow("mine, caption") << ""
                                       << "ready" << false << "a blue lamp"
                                       << ""
                                       << "" << u"caption "_s + mineAll;
        QTest::newRow("mine, empty caption") << ""
                                             << "ready" << false << ""
                                             << ""
                                             << "" << mineAll;
        QTest::newRow("mine, a day") << ""
                                     << "ready" << false << ""
                                     << "2026-01-10"
                                     << "" << u"done share delete note moment chip bell project"_s;
        QTest::newRow("mine, a moment") << ""
                                        << "ready" << false << ""
                                        << "2026-01-10T09:30:00+01:00"
                                        << "" << u"done share delete note moment chip bell project"_s;
        QTest::newRow("mine, free text") << ""
                                         << "ready" << false << ""
                                         << "payday"
                                         << "" << u"done share delete note moment chip remindMe project"_s;
        QTest::newRow("theirs, bare") << "u2"
                                      << "ready" << false << ""
                                      << ""
                                      << "" << u"adder done share"_s;
        QTest::newRow("theirs, failed") << "u2"
                                        << "failed" << false << ""
                                        << ""
                                        << "" << u"adder failed share"_s;
        QTest::newRow("theirs, with note and day") << "u2"
                                                   << "ready" << false << ""
                                                   << "2026-01-10"
                                                   << "For Sam" << u"adder done share note moment chip bell"_s;
        QTest::newRow("theirs, free text") << "u2"
                                           << "ready" << false << ""
                                           << "payday"
                                           << "" << u"adder done share moment chip"_s;
    }
    void sections()
    {
        QFETCH(QString, adder);
        QFETCH(QString, status);
        QFETCH(bool, watched);
        QFETCH(QString, caption);
        QFETCH(QString, when);
        QFETCH(QString, why);
        QFETCH(QString, shown);
        Save s = fixtures::save(u"s1"_s, u"p1"_s);
        if (!adder.isEmpty())
            s.userId = adder;
        s.status = SaveStatus::fromRawValue(status).value_or(SaveStatus::unknown(status));
        if (!caption.isEmpty() || QByteArray(QTest::currentDataTag()).contains("empty caption"))
            s.caption = caption;
        if (!when.isEmpty())
            s.when = when;
        if (!why.isEmpty())
            s.why = why;
        Fixture f({s});
        if (watched)
            f.rig.model->store().watchCapture(u"job1"_s, u"s1"_s, false);
        auto d = f.open(u"s1"_s);

        QStringList got;
        auto add = [&](bool on, const char *word) {
            if (on)
                got.append(QString::fromLatin1(word));
        };
        add(d->adderShown(), "adder");
        add(!d->caption().isEmpty(), "caption");
        add(!d->banner().isEmpty(), qPrintable(d->banner()));
        add(d->banner() == u"failed"_s && d->mine(), "retry");
        add(d->doneShown(), "done");
        add(d->shareShown(), "share");
        add(d->removeShown(), "remove");
        add(d->mine(), "delete");
        add(d->noteShown(), "note");
        add(d->momentShown(), "moment");
        add(d->momentChipShown(), "chip");
        add(d->momentBell(), "bell");
        add(d->remindMeShown(), "remindMe");
        add(d->projectShown(), "project");
        QCOMPARE(got.join(u' '), shown);
    }

    // The view eases what changes with the reading state or the status, and
    // only that: it is told just before the change that carries it.
    void statusMoving_data()
    {
        QTest::addColumn<QString>("before"); // the stored status; "-": not in memory
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("moves");
        QTest::newRow("read") << u"processing"_s << u"ready"_s << true;
        QTest::newRow("reading failed") << u"processing"_s << u"failed"_s << true;
        QTest::newRow("read again") << u"failed"_s << u"processing"_s << true;
        QTest::newRow("capture watched") << u"ready"_s << u"watch"_s << true;
        QTest::newRow("watched while processing") << u"processing"_s << u"watch"_s << false;
        QTest::newRow("title only") << u"ready"_s << u"title"_s << false;
        QTest::newRow("first copy") << u"-"_s << u"ready"_s << false;
    }
    void statusMoving()
    {
        QFETCH(QString, before);
        QFETCH(QString, change);
        QFETCH(bool, moves);
        Save s = fixtures::save(u"s1"_s);
        s.status = SaveStatus::fromRawValue(before).value_or(SaveStatus(SaveStatus::Ready));
        Fixture f(before == u"-"_s ? QList<Save>{} : QList<Save>{s});
        auto d = f.open(u"s1"_s);
        // The order of the two signals is what the view relies on.
        QStringList heard;
        connect(d.get(), &SaveDetailsModel::statusMoving, d.get(), [&] { heard.append(u"moving"_s); });
        connect(d.get(), &SaveDetailsModel::changed, d.get(), [&] {
            if (heard.isEmpty() || heard.last() != u"changed"_s)
                heard.append(u"changed"_s);
        });
        if (change == u"watch"_s) {
            f.rig.model->store().watchCapture(u"job1"_s, u"s1"_s, false);
        } else if (change == u"title"_s) {
            s.title = u"Lamp"_s;
            f.rig.model->store().upsert(s);
        } else {
            s.status = *SaveStatus::fromRawValue(change);
            f.rig.model->store().upsert(s);
        }
        QVERIFY(d->loaded());
        const QStringList expected = moves ? QStringList{u"moving"_s, u"changed"_s} : QStringList{u"changed"_s};
        QCOMPARE(heard, expected);
    }

    void someoneElsesSave()
    {
        Save s = fixtures::save(u"s1"_s, u"p1"_s);
        s.userId = u"u2"_s;
        s.when = u"payday"_s;
        Fixture f({s});
        auto d = f.open(u"s1"_s);
        QCOMPARE(d->adderName(), u"Grace Hopper"_s);
        QCOMPARE(d->adderLine(), u"Added by <b>Grace Hopper</b> to Trip"_s);
        QCOMPARE(d->whyLabel(), u"Why Grace saved it"_s);
        QCOMPARE(d->momentCaption(), u"Grace’s reminder"_s);
        QCOMPARE(d->titleHint(), QString());
        // Nothing of it can be changed from here.
        d->tapIntent(1);
        d->tapMoment();
        d->pickProject(QString());
        d->askDelete();
        QVERIFY(f.sent(u"s1"_s).isEmpty());
        QVERIFY(!f.rig.router.confirm());

        // A member who left, and names that are markup, stay plain.
        Project p = Fixture::trip();
        p.name = u"<i>Trip</i>"_s;
        p.members = QList<ProjectMember>{};
        f.rig.model->store().replaceProject(p);
        QCOMPARE(d->adderLine(), u"Added by <b>Someone</b> to &lt;i&gt;Trip&lt;/i&gt;"_s);
    }

    void intents_data()
    {
        QTest::addColumn<bool>("setByUser");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<QString>("body");
        QTest::newRow("confirming the guess") << false << 0 << uR"({"intent":"Buy"})"_s;
        QTest::newRow("the chosen intent again") << true << 0 << QString();
        QTest::newRow("another intent") << true << 2 << uR"({"intent":"Try"})"_s;
    }
    void intents()
    {
        QFETCH(bool, setByUser);
        QFETCH(int, tapped);
        QFETCH(QString, body);
        Save s = fixtures::save(u"s1"_s);
        s.intentSetByUser = setByUser;
        Fixture f({s});
        auto d = f.open(u"s1"_s);
        QCOMPARE(d->guessShown(), !setByUser);
        QCOMPARE(d->intents().at(0).toMap().value(u"selected"_s).toBool(), true);
        d->tapIntent(tapped);
        QCOMPARE(f.sent(u"s1"_s), body.isEmpty() ? QStringList() : QStringList{body});
    }

    void moment()
    {
        Save s = fixtures::save(u"s1"_s);
        s.when = u"payday"_s;
        Fixture f({s});
        auto d = f.open(u"s1"_s);
        QCOMPARE(d->momentName(), u"payday, click to clear"_s);
        d->tapMoment();
        QCOMPARE(f.sent(u"s1"_s), QStringList{uR"({"when":null})"_s});

        d->remindMe();
        QCOMPARE(f.rig.router.sheet(), RouterSheet::reminder(u"s1"_s));
        QVERIFY(d->covered());
        f.rig.router.setSheet(std::nullopt);

        // A day opens the reminder sheet; one gone by is shown as past.
        s.when = u"2026-01-01"_s;
        f.rig.model->store().upsert(s);
        QVERIFY(d->momentBell());
        QVERIFY(d->momentName().startsWith(u"Reminder "_s));
        QVERIFY(d->momentName().endsWith(u", change"_s));
        QVERIFY(d->momentPast());
        d->tapMoment();
        QCOMPARE(f.rig.router.sheet(), RouterSheet::reminder(u"s1"_s));
        QCOMPARE(f.sent(u"s1"_s).size(), 1);
    }

    void projects_data()
    {
        QTest::addColumn<QString>("current"); // "" none
        QTest::addColumn<QString>("chip"); // "" for "No project"
        QTest::addColumn<QString>("body");
        QTest::newRow("into a project") << ""
                                        << "p1" << uR"({"projectId":"p1"})"_s;
        QTest::newRow("no project while none") << ""
                                               << "" << QString();
        QTest::newRow("the chosen one again") << "p1"
                                              << "p1" << uR"({"projectId":null})"_s;
        QTest::newRow("no project") << "p1"
                                    << "" << uR"({"projectId":null})"_s;
        QTest::newRow("another") << "p1"
                                 << "p2" << uR"({"projectId":"p2"})"_s;
        QTest::newRow("unconfirmed") << ""
                                     << "tmp-9" << QString();
    }
    void projects()
    {
        QFETCH(QString, current);
        QFETCH(QString, chip);
        QFETCH(QString, body);
        Project unconfirmed = fixtures::project(u"tmp-9"_s, u"New"_s);
        Fixture f({fixtures::save(u"s1"_s, current.isEmpty() ? std::nullopt : std::optional<QString>(current))},
                  {Fixture::trip(), fixtures::project(u"p2"_s, u"Home"_s), unconfirmed});
        auto d = f.open(u"s1"_s);
        d->pickProject(chip);
        QCOMPARE(f.sent(u"s1"_s), body.isEmpty() ? QStringList() : QStringList{body});
    }

    void projectChips()
    {
        Project home = fixtures::project(u"p2"_s, u"Home"_s);
        home.tone = u"mauve"_s;
        Project unconfirmed = fixtures::project(u"tmp-9"_s, u"New"_s);
        Fixture f({fixtures::save(u"s1"_s, u"p2"_s)}, {Fixture::trip(), home, unconfirmed});
        auto d = f.open(u"s1"_s);
        const QVariantList chips = d->projectChips();
        QStringList summary;
        for (const QVariant &c : chips) {
            const QVariantMap m = c.toMap();
            summary.append(m[u"accessibleName"_s].toString() + u"|"_s + m[u"tone"_s].toString()
                           + (m[u"selected"_s].toBool() ? u"|selected"_s : QString())
                           + (m[u"enabled"_s].toBool() ? QString() : u"|disabled"_s));
        }
        QCOMPARE(summary,
                 (QStringList{u"No project, Library only|"_s, u"Home, Empty|sage|selected"_s, u"Trip, 2 saves|sage"_s,
                              u"New, Empty|sage|disabled"_s}));
        d->newProject();
        QCOMPARE(f.rig.router.sheet(), RouterSheet::nameProject(u"s1"_s));
    }

    void actions()
    {
        Save s = fixtures::save(u"s1"_s, u"p1"_s);
        Fixture f({s});
        f.rig.api->on(u"outcome"_s, [](const FakeStoreAPI::Call &) { return std::any(OutcomeResult{}); });
        auto d = f.open(u"s1"_s, u"p1"_s);
        QVERIFY(d->removeShown());
        QCOMPARE(d->removeLabel(), u"Remove from Trip"_s);
        QCOMPARE(d->doneLabel(), u"Bought"_s);

        d->toggleDone(120, 300);
        QCOMPARE(f.rig.api->count(u"outcome"_s), 1);
        QCOMPARE(f.rig.party->bursts().size(), 1);

        d->copyLink();
        d->emailLink();
        QCOMPARE(f.rig.opener.opened.size(), 1);
        QCOMPARE(f.rig.opener.opened.first().scheme(), u"mailto"_s);
        QCOMPARE(f.rig.opener.opened.first().query(QUrl::FullyDecoded), u"body=https://example.com/s1"_s);

        d->openSource();
        QCOMPARE(f.rig.opener.opened.last(), QUrl(u"https://example.com/s1"_s));

        d->askDelete();
        QCOMPARE(f.rig.router.confirm(), RouterConfirm::deleteSave(u"s1"_s));
        f.rig.router.setConfirm(std::nullopt);

        d->removeFromProject();
        QCOMPARE(f.sent(u"s1"_s), QStringList{uR"({"projectId":null})"_s});
        QCOMPARE(f.rig.router.inspected(), QString());
    }

    void linksOutsideTheWebAreNotOpened()
    {
        Save s = fixtures::save(u"s1"_s);
        s.url = u"file:///etc/passwd"_s;
        Fixture f({s});
        auto d = f.open(u"s1"_s);
        QVERIFY(!d->shareShown());
        QVERIFY(!d->copyLink());
        d->emailLink();
        d->openSource();
        QVERIFY(f.rig.opener.opened.isEmpty());
    }

    void screenshotWithAFoundLink()
    {
        Save s = fixtures::save(u"s1"_s);
        s.origin = u"image"_s;
        s.extractedUrl = u"https://shop.example.com/lamp"_s;
        s.caption = u"a <b>brass</b> lamp & shade"_s;
        Fixture f({s});
        auto d = f.open(u"s1"_s);
        QCOMPARE(d->sourceLabel(), u"View screenshot"_s);
        QCOMPARE(d->pictureName(), u"Screenshot"_s);
        QVERIFY(!d->openArrow());
        QVERIFY(d->openLinkShown());
        QVERIFY(d->topAligned());
        QVERIFY(d->captionLine().endsWith(u"Zib sees</span> a &lt;b&gt;brass&lt;/b&gt; lamp &amp; shade"_s));
        d->openFoundLink();
        QCOMPARE(f.rig.opener.opened, QList<QUrl>{QUrl(u"https://shop.example.com/lamp"_s)});
    }
};

QTEST_MAIN(TestDetailsModel)
#include "tst_app_details_model.moc"
