#include "app/quick/qml/ShortcutRecorderModel.h"

#include "app/preferences/Shortcut.h"
#include "platform/GlobalHotKey.h"
#include "platform/ShortcutKeys.h"
#include "services/Defaults.h"

#include <QApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

ShortcutRecorderModel::ShortcutRecorderModel(Binding binding, GlobalHotKey &hotKey, std::function<void()> beep,
                                             QObject *parent)
    : QObject(parent)
    , m_binding(std::move(binding))
    , m_hotKey(hotKey)
    , m_beep(std::move(beep))
{
    connect(&m_hotKey, &GlobalHotKey::stateChanged, this, &ShortcutRecorderModel::changed);
}

ShortcutRecorderModel *ShortcutRecorderModel::forPreference(Defaults &defaults, GlobalHotKey &hotKey,
                                                            std::function<void()> beep, QObject *parent)
{
    Binding binding{[&defaults] { return Shortcut::read(defaults); },
                    [&defaults](const std::optional<Shortcut> &shortcut) { Shortcut::store(defaults, shortcut); }};
    auto *model = new ShortcutRecorderModel(std::move(binding), hotKey, std::move(beep), parent);
    connect(&defaults, &Defaults::changed, model, [model](const QString &key) {
        if (key == QLatin1String(Shortcut::defaultsKey))
            model->refresh();
    });
    return model;
}

ShortcutRecorderModel::~ShortcutRecorderModel()
{
    // Leaving the screen while listening gives the hot key back.
    if (m_recording)
        stop();
}

QString ShortcutRecorderModel::label() const
{
    if (m_recording)
        return u"Type a shortcut"_s;
    const std::optional<Shortcut> shortcut = m_binding.read();
    return shortcut ? shortcut->display() : u"None"_s;
}

QString ShortcutRecorderModel::help() const
{
    return m_recording ? u"Esc keeps the current one, Backspace removes it"_s : u"Click to change"_s;
}

bool ShortcutRecorderModel::removable() const
{
    return !m_recording && m_binding.read().has_value();
}

QString ShortcutRecorderModel::removeHelp() const
{
    return u"Remove the shortcut"_s;
}

QString ShortcutRecorderModel::note() const
{
    if (m_recording || !m_binding.read())
        return {};
    // The command on a line of its own, so that it never breaks.
    const QString bind = u"bind this command in your desktop’s keyboard settings:\nlurra --quick-capture"_s;
    switch (m_hotKey.state()) {
    case GlobalHotKey::State::Taken:
        return u"Another application already uses this shortcut. Choose another, or "_s + bind;
    case GlobalHotKey::State::Refused: return u"This keyboard has no such key. Choose another, or "_s + bind;
    case GlobalHotKey::State::Unavailable: return u"This desktop keeps global shortcuts to itself. Instead, "_s + bind;
    case GlobalHotKey::State::Declined: return u"The desktop did not give this shortcut. Allow it there, or "_s + bind;
    case GlobalHotKey::State::Asking:
    case GlobalHotKey::State::None:
    case GlobalHotKey::State::Registered: return {};
    }
    return {};
}

void ShortcutRecorderModel::toggle()
{
    if (m_recording)
        stop();
    else
        start();
}

void ShortcutRecorderModel::start()
{
    if (m_recording)
        return;
    m_recording = true;
    m_hotKey.setSuspended(true);
    m_hotKey.registerShortcut();
    QCoreApplication::instance()->installEventFilter(this);
    Q_EMIT changed();
}

void ShortcutRecorderModel::stop()
{
    if (!m_recording)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_recording = false;
    m_hotKey.setSuspended(false);
    m_hotKey.registerShortcut();
    Q_EMIT changed();
}

void ShortcutRecorderModel::remove()
{
    write(std::nullopt);
}

void ShortcutRecorderModel::refresh()
{
    Q_EMIT changed();
}

void ShortcutRecorderModel::write(const std::optional<Shortcut> &shortcut)
{
    if (m_binding.write)
        m_binding.write(shortcut);
    Q_EMIT changed();
}

void ShortcutRecorderModel::handle(const Shortcut::Press &press)
{
    if (!m_recording)
        return;
    const std::optional<quint32> code = Shortcut::codeOf(press);
    if (code == shortcutkeys::deleteCode) {
        write(std::nullopt);
        stop();
        return;
    }
    if (code == shortcutkeys::escapeCode) {
        stop();
        return;
    }
    if (const std::optional<Shortcut> shortcut = Shortcut::fromPress(press)) {
        write(shortcut);
        stop();
        return;
    }
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
}

bool ShortcutRecorderModel::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_recording)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut of any window fires while a key is recorded.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A modifier alone is the start of a combination.
        if (shortcutkeys::isModifierKey(key->key()) || key->isAutoRepeat())
            return true;
        Shortcut::Press press;
        press.qtKey = key->key();
        press.modifiers = key->modifiers();
        if (key->nativeScanCode() != 0)
            press.baseKeysym = GlobalHotKey::baseKeysym(key->nativeScanCode()).value_or(0);
        handle(press);
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

#include "moc_ShortcutRecorderModel.cpp"
