// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The catalogue's sentences for the problems of a server's certificate.

#include "lookup/texts.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using platform::TlsIssue;
using platform::TlsProblem;

namespace lookup::texts {

namespace {

// `pattern` with the day of `date` for %1, in parentheses; nothing without a date.
QString datedDetail(const QDateTime &date, const QString &pattern) {
    // Converted to UTC so that the day shown doesn't depend on the time zone the date is held in:
    // half past midnight at UTC+8 shows as the day before. An invalid date gives an empty detail,
    // and the caller's sentence then stands alone.
    return date.isValid() ? inParentheses(pattern.arg(date.toUTC().toString(u"yyyy-MM-dd"_s)))
                          : QString();
}

} // namespace

// Returns a sentence for every value, which tlsIssuesText relies on when it joins them or has no
// issue to show. Only the first two problems use the issue's date.
QString tlsIssueText(const TlsIssue &issue) {
    switch (issue.problem) {
    case TlsProblem::Expired:
        // The pattern must contain %1, where the day goes; the parentheses are added around the
        // filled pattern.
        return u"证书已过期"_s + datedDetail(issue.date, u"有效期至 %1"_s);
    case TlsProblem::NotYetValid:
        return u"证书尚未生效"_s + datedDetail(issue.date, u"%1 起生效"_s);
    case TlsProblem::SelfSigned:
        return u"证书是服务器自己签发的，不受信任"_s;
    case TlsProblem::SelfSignedInChain:
        return u"证书链的根是自己签发的证书，不受信任"_s;
    case TlsProblem::UntrustedIssuer:
        return u"证书的签发机构不受信任"_s;
    case TlsProblem::InvalidIssuer:
        return u"证书链中签发机构的证书无效"_s;
    case TlsProblem::HostNameMismatch:
        return u"证书不是签发给这台服务器的（主机名不符）"_s;
    case TlsProblem::Revoked:
        return u"证书已被吊销"_s;
    case TlsProblem::BadSignature:
        return u"证书的签名无法验证"_s;
    case TlsProblem::InvalidValidityDates:
        return u"证书的有效期无法读取"_s;
    case TlsProblem::InvalidChain:
        return u"证书链无效"_s;
    case TlsProblem::WrongPurpose:
        return u"证书不能用于网站服务器"_s;
    case TlsProblem::Rejected:
        return u"证书被标记为拒绝使用"_s;
    case TlsProblem::TooWeak:
        return u"证书的密钥或签名算法太弱，不能信任"_s;
    case TlsProblem::StatusUnknown:
        return u"无法确认证书是否已被吊销"_s;
    case TlsProblem::StatusCheckFailed:
        return u"核查证书是否被吊销时出错"_s;
    case TlsProblem::Unspecified:
        break;
    }
    // Shared by Unspecified, which breaks out of the switch, and by any value without a case.
    return u"证书有问题，原因不明"_s;
}

} // namespace lookup::texts
