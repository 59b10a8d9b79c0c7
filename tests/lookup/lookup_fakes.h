/*
 * Stands in for the network and the message box in lookup tests, and prints lookup results when a
 * comparison fails. The fakes append each call to public lists in the order of the calls, so a
 * test sets the answer first, runs the lookup, then reads the lists.
 */
#pragma once

#include "lookup/file_name_lookup.h"
#include "platform/http_client.h"
#include "platform/message_box.h"

#include <QList>
#include <QString>
#include <QTest>

#include <utility>

/// Records every box instead of showing it.
class FakeMessageBox final : public platform::MessageBox {
public:
    void information(const QString &title, const QString &text) override {
        // Both lists grow together, so the same index in each belongs to one box.
        titles.append(title);
        texts.append(text);
    }

    QStringList titles;
    QStringList texts;
};

/// Records every request and answers each with the same outcome.
class FakeHttpClient final : public platform::HttpClient {
public:
    explicit FakeHttpClient(platform::HttpOutcome answer)
        : m_answer(std::move(answer)) {}

    platform::HttpOutcome send(const platform::HttpRequest &request) override {
        requests.append(request);
        return m_answer;
    }
    void abort() override {}

    QList<platform::HttpRequest> requests;

private:
    platform::HttpOutcome m_answer;
};

namespace lookup {

/// Lets QCOMPARE show a lookup result.
inline char *toString(const LookupResult &result) {
    // Indexed by the number of the kind, so the order here must be that of the enumerators.
    static constexpr const char *kinds[] = {"name", "no value", "failure", "cancelled"};
    const QString text = result.text.size() > 60 ? result.text.first(60) + u"…" : result.text;
    // QTest frees the returned text with delete[], hence the copy by qstrdup rather than a pointer
    // into the QByteArray.
    const QByteArray shown = QByteArray(kinds[int(result.kind)]) + " \"" + text.toUtf8() + '"';
    return qstrdup(shown.constData());
}

} // namespace lookup

Q_DECLARE_METATYPE(lookup::LookupResult)
