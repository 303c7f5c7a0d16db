#pragma once

// A small map that keeps its entries in insertion order and finds them by
// equality. The store's cached lists and project pages are few (one per screen
// state), and their order is the order in which reloads visit them.

#include <QList>

#include <algorithm>
#include <utility>

template<class Key, class Value> class OrderedMap
{
public:
    using Entry = std::pair<Key, Value>;

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const Key &key) const { return find(key) != nullptr; }

    const Value *find(const Key &key) const
    {
        for (const Entry &e : m_entries) {
            if (e.first == key)
                return &e.second;
        }
        return nullptr;
    }
    Value *find(const Key &key)
    {
        for (Entry &e : m_entries) {
            if (e.first == key)
                return &e.second;
        }
        return nullptr;
    }

    // Replaces the value under key, or appends a new entry.
    void insert(const Key &key, Value value)
    {
        if (Value *v = find(key))
            *v = std::move(value);
        else
            m_entries.append(Entry(key, std::move(value)));
    }
    bool remove(const Key &key)
    {
        const auto before = m_entries.size();
        m_entries.removeIf([&](const Entry &e) { return e.first == key; });
        return m_entries.size() != before;
    }
    template<class Pred> qsizetype removeIf(Pred pred)
    {
        return m_entries.removeIf([&](const Entry &e) { return pred(e.first, e.second); });
    }
    void clear() { m_entries.clear(); }

    QList<Key> keys() const
    {
        QList<Key> out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out.append(e.first);
        return out;
    }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    QList<Entry> m_entries;
};
