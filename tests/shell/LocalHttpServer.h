/*
 * Sockets become children of the server object, and the bytes each one delivers are collected in
 * its own buffer until the header is complete. The request target is then logged, and its path is
 * looked up in the table that answer() fills. All of this runs in slots, so a test must keep an
 * event loop turning while it waits for a reply.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for the update service's tests: it answers each path
// with a fixed response, records the requests, and can keep a client waiting forever.
namespace tuvo::test {

class LocalHttpServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray location; // a redirect's target
        bool stall = false;  // never answers
        bool noLength = false; // no Content-Length: the body ends when the connection does
    };

    LocalHttpServer()
    {
        // With no port given, the system picks a free one, which base() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // The path keeps its leading slash, as in "/feed", to match the request target. A second call
    // for the same path replaces the first response.
    void answer(const QString& path, Response response) { m_responses.insert(path, response); }
    const QStringList& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // A request can arrive in pieces; until the blank line that ends the header is in, the
        // bytes stay in the buffer for the next readyRead.
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1" as part 1, which is logged whole, while the lookup
        // uses "/a". A line without a space gives an empty target.
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString target = QString::fromUtf8(first.value(1));
        m_requests.append(target);
        buffer.clear();
        const QString path = target.section(u'?', 0, 0);
        const Response response = m_responses.value(path, Response{404, "missing", {}, false});
        // The request is logged by now, so a test can see that it came although the socket stays
        // silent.
        if (response.stall)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        if (!response.location.isEmpty())
            reply += "Location: " + response.location + "\r\n";
        if (!response.noLength)
            reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        socket->write(reply + response.body);
        // The socket closes only after the pending bytes are written, so the body is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
};

} // namespace tuvo::test
