// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_proxy_settings.h"

#include "platform/network/proxy_settings.h"
#include "proxy_variables.h"

#include <QTest>

using namespace Qt::StringLiterals;

void TestProxySettings::cleanup() {
    unsetProxyVariables();
}

void TestProxySettings::choosesTheVariableOfTheScheme_data() {
    // "name=value" each; a value may be empty.
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QByteArray>("scheme");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("shown");

    const QString proxy = u"http://proxy.test:3128"_s;
    QTest::newRow("none") << QStringList() << "http"_ba << QByteArray() << QString();
    QTest::newRow("http_proxy for http") << QStringList{u"http_proxy="_s + proxy} << "http"_ba
                                         << proxy.toUtf8() << u"proxy.test:3128"_s;
    QTest::newRow("never HTTP_PROXY")
        << QStringList{u"HTTP_PROXY="_s + proxy} << "http"_ba << QByteArray() << QString();
    QTest::newRow("https_proxy for https")
        << QStringList{u"https_proxy="_s + proxy, u"http_proxy=http://other.test:1"_s} << "https"_ba
        << proxy.toUtf8() << u"proxy.test:3128"_s;
    QTest::newRow("HTTPS_PROXY for https") << QStringList{u"HTTPS_PROXY="_s + proxy} << "https"_ba
                                           << proxy.toUtf8() << u"proxy.test:3128"_s;
    QTest::newRow("the lower case first")
        << QStringList{u"https_proxy="_s + proxy, u"HTTPS_PROXY=http://other.test:1"_s}
        << "https"_ba << proxy.toUtf8() << u"proxy.test:3128"_s;
    QTest::newRow("all_proxy when the scheme has none")
        << QStringList{u"all_proxy="_s + proxy} << "https"_ba << proxy.toUtf8()
        << u"proxy.test:3128"_s;
    QTest::newRow("ALL_PROXY") << QStringList{u"ALL_PROXY="_s + proxy} << "http"_ba
                               << proxy.toUtf8() << u"proxy.test:3128"_s;
    QTest::newRow("a variable set empty means no proxy")
        << QStringList{u"http_proxy="_s, u"all_proxy="_s + proxy} << "http"_ba << QByteArray()
        << QString();
    QTest::newRow("no scheme and no port: http on 1080")
        << QStringList{u"http_proxy=proxy.test"_s} << "http"_ba
        << "proxy.test"_ba << u"proxy.test:1080"_s;
    QTest::newRow("an https proxy without a port: 443")
        << QStringList{u"http_proxy=https://proxy.test"_s} << "http"_ba
        << "https://proxy.test"_ba << u"proxy.test:443"_s;
    QTest::newRow("never the password")
        << QStringList{u"http_proxy=http://user:secret@proxy.test:3128"_s} << "http"_ba
        << "http://user:secret@proxy.test:3128"_ba << u"proxy.test:3128"_s;
    QTest::newRow("a SOCKS proxy") << QStringList{u"all_proxy=socks5h://[::1]:9050"_s} << "https"_ba
                                   << "socks5h://[::1]:9050"_ba << u"[::1]:9050"_s;
    QTest::newRow("exempted by no_proxy")
        << QStringList{u"http_proxy="_s + proxy, u"no_proxy=pages.test"_s} << "http"_ba
        << QByteArray() << QString();
    QTest::newRow("exempted by NO_PROXY") << QStringList{u"http_proxy="_s + proxy, u"NO_PROXY=*"_s}
                                          << "http"_ba << QByteArray() << QString();
}

void TestProxySettings::choosesTheVariableOfTheScheme() {
    QFETCH(QStringList, set);
    QFETCH(QByteArray, scheme);
    for (const QString &variable : set)
        qputenv(variable.section(u'=', 0, 0).toLatin1(), variable.section(u'=', 1).toUtf8());

    const platform::Proxy proxy = platform::proxyFor(scheme, u"pages.test"_s);

    QTEST(proxy.url, "url");
    QTEST(proxy.shown, "shown");
}

void TestProxySettings::noProxyExemptsHostsAsLibcurlDoes_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("noProxy");
    QTest::addColumn<bool>("exempt");

    QTest::newRow("the name itself") << u"pages.test"_s << "pages.test"_ba << true;
    QTest::newRow("a name under it") << u"www.pages.test"_s << "pages.test"_ba << true;
    QTest::newRow("with a leading dot") << u"www.pages.test"_s << ".pages.test"_ba << true;
    QTest::newRow("the name itself, with a leading dot")
        << u"pages.test"_s << ".pages.test"_ba << true;
    QTest::newRow("not a name that only ends the same")
        << u"otherpages.test"_s << "pages.test"_ba << false;
    QTest::newRow("letter case and a trailing dot") << u"Pages.Test."_s << "pages.TEST."_ba << true;
    QTest::newRow("one of a list with commas and blanks")
        << u"pages.test"_s << "example.com, pages.test"_ba << true;
    QTest::newRow("a list separated by blanks alone")
        << u"pages.test"_s << "example.com pages.test"_ba << true;
    QTest::newRow("a domain exempts every name under it")
        << u"pages.test"_s << "example.com,test"_ba << true;
    QTest::newRow("none of a list") << u"pages.test"_s << "example.com,other.test"_ba << false;
    QTest::newRow("a star alone exempts all") << u"pages.test"_s << "*"_ba << true;
    QTest::newRow("a star in a list is a name") << u"pages.test"_s << "*,example.com"_ba << false;
    QTest::newRow("an address") << u"127.0.0.1"_s << "127.0.0.1"_ba << true;
    QTest::newRow("an address in a network") << u"10.1.2.3"_s << "10.0.0.0/8"_ba << true;
    QTest::newRow("an address outside it") << u"11.1.2.3"_s << "10.0.0.0/8"_ba << false;
    QTest::newRow("an address is not matched by name") << u"127.0.0.1"_s << "localhost"_ba << false;
    QTest::newRow("an IPv6 address in brackets") << u"[::1]"_s << "::1"_ba << true;
    QTest::newRow("an IPv6 network") << u"[fd00::5]"_s << "fd00::/8"_ba << true;
    QTest::newRow("nothing") << u"pages.test"_s << ""_ba << false;
}

void TestProxySettings::noProxyExemptsHostsAsLibcurlDoes() {
    QFETCH(QString, host);
    QFETCH(QByteArray, noProxy);

    QTEST(platform::exemptFromProxy(host, noProxy), "exempt");
}

QTEST_GUILESS_MAIN(TestProxySettings)
