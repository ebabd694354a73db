/*
 * Serves HTTP on a local port for tests. Routes can answer normally or misbehave by resetting,
 * dropping, trickling, sending an endless body or endless headers, or staying silent. Each
 * connection is read until the blank line that ends the request head; the request line is recorded
 * and passed to onRequest, and its path without the query selects a route, or a 404 when none
 * matches. answer applies bodyFor, arrived and any delay, then respond writes according to the
 * route's behaviour. Sockets delete themselves on disconnect, and openConnections_ counts the live
 * ones.
 */
#include "tests/support/test_http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <cassert>
#include <memory>

namespace {

constexpr int kTrickleIntervalMs = 50;
constexpr qint64 kEndlessChunkBytes = 64 * 1024;
constexpr int kResetAfterMs = 50;  // lets the client read what came before the reset

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Any other code is sent with the phrase "Status".
    default: return "Status";
    }
}

QByteArray head(int status, const QByteArray& extraHeaders) {
    // Every response says Connection: close, because each connection serves only one request.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n" +
           extraHeaders + "Connection: close\r\n\r\n";
}

bool connected(const QTcpSocket* socket) {
    return socket->state() == QAbstractSocket::ConnectedState;
}

}  // namespace

TestHttpServer::TestHttpServer() {
    // Port 0 lets the system pick a free port, which url later reads back.
    const bool listening = server_.listen(QHostAddress::LocalHost, 0);
    assert(listening);
    (void)listening;
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) accept(socket);
    });
}

void TestHttpServer::setRoute(const std::string& path, Route route) {
    routes_[path] = std::move(route);
}

// Example with path /r and hops 2: /r/0 redirects to /r/1, /r/1 redirects to /r/2, and /r/2 serves
// the body; the call returns /r/0. Locations are absolute URLs built by url.
std::string TestHttpServer::setRedirectChain(const std::string& path, int hops,
                                             const QByteArray& body) {
    for (int hop = 0; hop < hops; ++hop) {
        const std::string next = url(path + '/' + std::to_string(hop + 1));
        setRoute(path + '/' + std::to_string(hop),
                 {.status = 302, .location = QByteArray::fromStdString(next)});
    }
    setRoute(path + '/' + std::to_string(hops), {.body = body});
    return path + "/0";
}

std::string TestHttpServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + pathAndQuery;
}

quint16 TestHttpServer::unusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port is known to be free only for a moment, so another process may take it before the
    // test uses it.
    return probe.serverPort();  // free again once probe closes
}

void TestHttpServer::accept(QTcpSocket* socket) {
    struct Request {
        QByteArray head;
        bool answered = false;  // one request per connection; what follows is not read
    };
    auto request = std::make_shared<Request>();
    ++openConnections_;
    // Counted down on destruction, not on disconnect, so a socket counts until deleteLater has
    // run.
    QObject::connect(socket, &QObject::destroyed, &server_, [this] { --openConnections_; });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        if (request->answered) return;
        // Accumulates across reads, because the head may arrive in pieces.
        request->head += socket->readAll();
        if (!request->head.contains("\r\n\r\n")) return;
        request->answered = true;
        const QByteArray requestLine = request->head.left(request->head.indexOf("\r\n"));
        requestLines_.push_back(requestLine);
        if (onRequest) onRequest(requestLine);
        // The second word of the request line is the target; a malformed line gives an empty
        // target.
        answer(socket, requestLine.split(' ').value(1));
    });
}

void TestHttpServer::answer(QTcpSocket* socket, const QByteArray& target) {
    const std::string path = target.split('?').front().toStdString();
    const auto found = routes_.find(path);
    // Works on a copy, so replacing the body through bodyFor leaves the stored route unchanged.
    Route route = found != routes_.end() ? found->second
                                         : Route{.status = 404, .body = "no such page"};
    if (route.bodyFor) route.body = route.bodyFor(target);
    if (route.arrived) route.arrived();
    if (route.delayMs > 0)
        QTimer::singleShot(route.delayMs, socket, [socket, route] { respond(socket, route); });
    else
        respond(socket, route);
}

void TestHttpServer::respond(QTcpSocket* socket, const Route& route) {
    if (!connected(socket)) return;
    switch (route.behaviour) {
    case Behaviour::Answer:
    case Behaviour::Reset: {
        QByteArray headers = route.headers;
        if (!route.location.isEmpty()) headers += "Location: " + route.location + "\r\n";
        if (route.declareLength)
            headers += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        // Reset writes the full response just as Answer does, then aborts the connection instead
        // of closing it in order.
        socket->write(head(route.status, headers) + route.body);
        if (route.behaviour == Behaviour::Answer) {
            socket->disconnectFromHost();  // after the pending bytes are out
            break;
        }
        // The flush pushes the bytes out before the reset timer starts.
        socket->flush();
        QTimer::singleShot(kResetAfterMs, socket, [socket] {
            const linger abortive = {.l_onoff = 1, .l_linger = 0};  // close sends a reset
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                         sizeof abortive);
            socket->abort();
        });
        break;
    }
    case Behaviour::Drop:
        // Drop closes without writing anything at all.
        socket->close();
        break;
    case Behaviour::Trickle: {
        // Promises a million bytes, then sends one "x" every 50 ms and never finishes; the timer
        // belongs to the socket and dies with it.
        socket->write(head(route.status, "Content-Length: 1000000\r\n"));
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] {
            if (connected(socket)) socket->write("x");
        });
        drip->start(kTrickleIntervalMs);
        break;
    }
    case Behaviour::Endless: {
        const QByteArray chunk(kEndlessChunkBytes, 'x');
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            // Refills only when less than one chunk is still waiting, so the body never ends but
            // the unsent buffer stays at about two chunks.
            if (connected(socket) && socket->bytesToWrite() < kEndlessChunkBytes)
                socket->write(chunk);
        });
        socket->write(head(route.status, {}) + chunk);
        break;
    }
    case Behaviour::Silent:
        // Silent reads the request but never writes; the connection stays open until the client
        // leaves.
        break;
    case Behaviour::EndlessHeader: {
        QByteArray lines;
        while (lines.size() < kEndlessChunkBytes) lines += "X-Filler: xxxxxxxxxxxxxxxx\r\n";
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, lines] {
            if (connected(socket) && socket->bytesToWrite() < kEndlessChunkBytes)
                socket->write(lines);
        });
        socket->write("HTTP/1.1 200 OK\r\n" + lines);
        break;
    }
    }
}
