// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/main_view.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// A window that records every call made on the seam, in order, and can make
/// chosen calls throw as a failing control would. The texts and the state of
/// Add are read and preset through the form names, which records nothing.
class FakeMainView final : public platform::MainView {
public:
    /// One call on the seam: the member's name and, for setters, the text or
    /// state given ("true"/"false" for setAddEnabled).
    struct Call {
        QString member;
        QString argument;
        bool operator==(const Call &) const = default;
    };

    QString inputText() const override { return read(u"inputText", m_text1); }
    void setInputText(const QString &text) override { write(u"setInputText", text, m_text1); }
    QString countText() const override { return read(u"countText", m_text2); }
    void setCountText(const QString &text) override { write(u"setCountText", text, m_text2); }
    QString failureText() const override { return read(u"failureText", m_text3); }
    void setFailureText(const QString &text) override { write(u"setFailureText", text, m_text3); }
    void appendFailureText(const QString &text) override {
        record(u"appendFailureText", text);
        m_text3 += text;
    }
    QString resultCaption() const override { return read(u"resultCaption", m_label2); }
    void setResultCaption(const QString &text) override {
        write(u"setResultCaption", text, m_label2);
    }
    bool isAddEnabled() const override {
        record(u"isAddEnabled", QString());
        return m_command2Enabled;
    }
    void setAddEnabled(bool enabled) override {
        record(u"setAddEnabled", enabled ? QStringLiteral("true") : QStringLiteral("false"));
        m_command2Enabled = enabled;
    }

    /// Makes the `nth` call of `member` throw std::runtime_error (counting
    /// from 1), or every call of it when `nth` is 0. A failing call changes
    /// nothing but is still recorded.
    void failOn(const QString &member, int nth = 0) { m_failing.insert(member, nth); }

    /// Every call so far, in order.
    const QList<Call> &calls() const { return m_calls; }
    /// The names of the calls so far, in order.
    QStringList callNames() const {
        QStringList names;
        for (const Call &call : m_calls)
            names.append(call.member);
        return names;
    }
    /// The texts given to `member` so far, in order.
    QStringList argumentsOf(const QString &member) const {
        QStringList arguments;
        for (const Call &call : m_calls)
            if (call.member == member)
                arguments.append(call.argument);
        return arguments;
    }

    /// The controls' state, read and preset without recording a call.
    QString text1() const { return m_text1; }
    void setText1(const QString &text) { m_text1 = text; }
    QString text2() const { return m_text2; }
    void setText2(const QString &text) { m_text2 = text; }
    QString text3() const { return m_text3; }
    void setText3(const QString &text) { m_text3 = text; }
    QString label2() const { return m_label2; }
    void setLabel2(const QString &text) { m_label2 = text; }
    bool command2Enabled() const { return m_command2Enabled; }
    void setCommand2Enabled(bool enabled) { m_command2Enabled = enabled; }

private:
    QString read(QStringView member, const QString &value) const {
        record(member, QString());
        return value;
    }
    void write(QStringView member, const QString &text, QString &target) {
        record(member, text);
        target = text;
    }
    // Records the call, then throws when the call was set to fail.
    void record(QStringView member, const QString &argument) const {
        const QString name = member.toString();
        m_calls.append({name, argument});
        const int nth = ++m_callCounts[name];
        const auto failing = m_failing.constFind(name);
        if (failing != m_failing.cend() && (*failing == 0 || *failing == nth))
            throw std::runtime_error("the control failed");
    }

    QString m_text1;
    QString m_text2;
    QString m_text3;
    QString m_label2;
    bool m_command2Enabled = false;
    QHash<QString, int> m_failing;
    mutable QList<Call> m_calls;
    mutable QHash<QString, int> m_callCounts;
};
