/*
 * Runs an SMTP server as a child process and talks to it through two pipes and a scratch folder.
 * The constructor makes the certificate and key first, because their paths go on the server's
 * command line, then spawns it and waits for the port number on its standard output. From then on,
 * results travel through files in "out", which Recebidas and Anexo read afresh at each call. The
 * write end of the server's stdin stays open for the life of the object, and the destructor closes
 * it before ending the process.
 */
#include "email/servidor_smtp.h"
#include "support/porta_livre.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zorv::test {
namespace {

// Debian's interpreter, where python3-aiosmtpd is installed (a python3 earlier on PATH may be
// another one).
constexpr char kPython[] = "/usr/bin/python3";

std::string Script() {
    return std::string(ZORV_TESTS_DIR) + "/email/smtp_server.py";
}

// Starts argumentos[0], which must be a full path since posix_spawn does not look in PATH. A
// negative entrada or saida leaves that stream inherited. The child's stderr goes to registro,
// emptied first. The caller owns the returned pid and has to wait for it.
pid_t Iniciar(const std::vector<std::string>& argumentos, int entrada, int saida,
              const std::string& registro = "/dev/null") {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, registro.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (entrada >= 0) posix_spawn_file_actions_adddup2(&acoes, entrada, STDIN_FILENO);
    if (saida >= 0) posix_spawn_file_actions_adddup2(&acoes, saida, STDOUT_FILENO);
    std::vector<char*> argv;
    // These pointers borrow the text of argumentos, which outlives the spawn call; the closing
    // null marks the end of the list.
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) throw std::runtime_error("não foi possível iniciar " + argumentos[0]);
    return pid;
}

// Waits for the command to end, so its output files are complete on return. Death by a signal
// counts as failure, just as a non-zero exit code does.
void Executar(const std::vector<std::string>& argumentos) {
    int devnull = open("/dev/null", O_WRONLY);
    pid_t pid = Iniciar(argumentos, -1, devnull);
    close(devnull);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argumentos[0] + " falhou");
}

std::string LerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

ServidorSmtp::ServidorSmtp(Modo modo) {
    std::filesystem::create_directories(dir_.File("out"));
    Executar({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
              "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=localhost",
              "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout",
              dir_.File("key.pem"), "-out", Certificado()});

    int paraServidor[2], doServidor[2];
    // Close-on-exec keeps the child from inheriting the parent's ends. If it held the write end of
    // its own stdin, closing entrada_ would never give it an end of file. The copies made by dup2
    // do stay open.
    if (pipe2(paraServidor, O_CLOEXEC) != 0 || pipe2(doServidor, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const char* nomeModo = modo == Modo::StartTLS ? "starttls"
                           : modo == Modo::TLS    ? "tls"
                                                  : "plain";
    pid_ = Iniciar(
        {kPython, Script(), "--mode", nomeModo, "--out", dir_.File("out"), "--cert", Certificado(),
         "--key", dir_.File("key.pem"), "--user", kUsuario, "--password", kSenha},
        paraServidor[0], doServidor[1], dir_.File("servidor.log"));
    close(paraServidor[0]);
    // With the parent's copy closed, a server that dies early ends the read loop at once, instead
    // of using up the whole deadline.
    close(doServidor[1]);
    entrada_ = paraServidor[1];

    // "PORT n" once it listens; a server that does not start within its deadline fails the
    // test instead of hanging it.
    std::string linha;
    // One deadline covers the whole line: each byte polls only for the time still left.
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (linha.find('\n') == std::string::npos) {
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
            prazo - std::chrono::steady_clock::now());
        pollfd p{doServidor[0], POLLIN, 0};
        char c;
        if (falta.count() <= 0 || poll(&p, 1, static_cast<int>(falta.count())) <= 0 ||
            read(doServidor[0], &c, 1) != 1)
            break;
        linha += c;
    }
    close(doServidor[0]);
    if (linha.rfind("PORT ", 0) != 0)
        throw std::runtime_error("o servidor SMTP de teste não iniciou: " + linha +
                                 LerArquivo(dir_.File("servidor.log")));
    // The number starts after the five characters of "PORT ", so "PORT 2525" gives 2525; atoi
    // stops at the newline.
    porta_ = std::atoi(linha.c_str() + 5);
}

ServidorSmtp::~ServidorSmtp() {
    if (entrada_ >= 0) close(entrada_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::vector<nlohmann::json> ServidorSmtp::Recebidas() const {
    std::vector<nlohmann::json> mensagens;
    // Files are numbered from 1 without gaps, so the first missing number ends the list.
    for (int n = 1; std::filesystem::exists(dir_.File("out/" + std::to_string(n) + ".json")); ++n)
        mensagens.push_back(
            nlohmann::json::parse(LerArquivo(dir_.File("out/" + std::to_string(n) + ".json"))));
    return mensagens;
}

std::string ServidorSmtp::Anexo(int n, const std::string& nome) const {
    return LerArquivo(dir_.File("out/" + std::to_string(n) + "-" + nome));
}

int PortaFechada() {
    return PortaLivreLocal();
}

}  // namespace zorv::test
