#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Text keys to text values, listed in the order the keys were first stored; storing a key again
// replaces its value in place.
class TextMap {
public:
    struct Entry {
        QString key;
        QString value;
    };

    void insert(const QString& key, const QString& value) {
        const auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            entries_[*it].value = value;
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append({key, value});
    }
    QString value(const QString& key) const {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? QString() : entries_[*it].value;
    }
    bool contains(const QString& key) const { return index_.contains(key); }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const QList<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
};
