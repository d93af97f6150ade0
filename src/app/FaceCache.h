#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <vector>

// The last few faces a widget painted, each kept as a pixmap under what decides its look.
// Update All moves every row label and view button between the same two or three looks, and
// the status line through the same few texts, each time; copying a kept face costs a small
// part of drawing it again.
class FaceCache {
public:
    struct Key {
        QString text;
        QRgb back;
        QRgb fore;
        int state;   // the enabled flag, or a button's style state
        qreal ratio; // device pixels per pixel
        bool operator==(const Key&) const = default;
    };

    explicit FaceCache(size_t capacity) : m_capacity(std::max<size_t>(capacity, 1)) {}

    // The face kept under `key`, or the one `draw()` returns, which is kept in place of the
    // least recently used.
    template <typename Draw> const QPixmap& face(const Key& key, Draw draw) {
        auto it = std::find_if(m_faces.begin(), m_faces.end(),
                               [&](const Entry& e) { return e.key == key; });
        if (it == m_faces.end()) {
            if (m_faces.size() == m_capacity)
                m_faces.pop_back();
            m_faces.insert(m_faces.begin(), Entry{key, draw()});
        } else {
            std::rotate(m_faces.begin(), it, it + 1);
        }
        return m_faces.front().pixmap;
    }

    // For changes the keys do not cover: size, font, style.
    void clear() { m_faces.clear(); }

private:
    struct Entry {
        Key key;
        QPixmap pixmap;
    };
    std::vector<Entry> m_faces;
    size_t m_capacity;
};
