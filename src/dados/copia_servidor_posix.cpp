#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/file_lock.h"
#include "core/trim.h"
#include "engines/compact_pieces.h"
#include "dados/copia_servidor.h"
#include "engines/database_error.h"
#include "dados/schema.h"

extern char** environ;

namespace zorv {
namespace {

// What pg_dump says, in its verbose mode, as it starts on the rows of a table.
constexpr char kInicioTabela[] = "dumping contents of table";
constexpr int kPercentualDados = 95;  // the rest is the end of the file and the rename

// The environment of pg_dump: this process's, without any connection setting of its own,
// plus the server's.
std::vector<std::string> Ambiente(const TServidorBanco& servidor) {
    std::vector<std::string> ambiente;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "PG", 2) != 0) ambiente.emplace_back(*v);
    ambiente.push_back("PGHOST=" + servidor.Host);
    ambiente.push_back("PGPORT=" + std::to_string(servidor.Porta));
    ambiente.push_back("PGDATABASE=" + servidor.Nome);
    ambiente.push_back("PGSSLMODE=verify-full");
    ambiente.push_back("PGAPPNAME=ZorvECF");
    if (!servidor.Usuario.empty()) ambiente.push_back("PGUSER=" + servidor.Usuario);
    if (!servidor.Senha.empty()) ambiente.push_back("PGPASSWORD=" + servidor.Senha);
    if (!servidor.ArquivoCA.empty()) ambiente.push_back("PGSSLROOTCERT=" + servidor.ArquivoCA);
    return ambiente;
}

std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
    std::vector<char*> ponteiros;
    for (std::string& texto : textos) ponteiros.push_back(texto.data());
    ponteiros.push_back(nullptr);
    return ponteiros;
}

}  // namespace

void CopiarBancoServidor(const TServidorBanco& servidor, const std::string& destino,
                         const ProgressoCopia& progresso) {
    namespace fs = std::filesystem;
    std::string temporario;
    std::unique_ptr<FileLock> travaPedaco;
    pid_t filho = -1;
    int saida[2] = {-1, -1};
    try {
        if (destino.empty()) throw EDatabaseError("arquivo de destino não informado");
        temporario = CompactPieceName(destino);
        travaPedaco = std::make_unique<FileLock>(temporario);
        // The dump holds the shop's clients and sales in the clear: the file is made for its
        // owner alone before pg_dump writes into it (it keeps the mode of a file it finds).
        int arquivo = open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (arquivo < 0) throw EDatabaseError("não foi possível criar \"" + temporario + "\"");
        fchmod(arquivo, 0600);  // an older piece of the same name may have had another mode
        close(arquivo);
        std::vector<std::string> argumentos = {"pg_dump", "--format=custom", "--verbose",
                                               "--no-password", "--file=" + temporario};
        std::vector<std::string> ambiente = Ambiente(servidor);
        std::vector<char*> args = Ponteiros(argumentos), env = Ponteiros(ambiente);
        if (pipe2(saida, O_CLOEXEC) != 0) throw EDatabaseError("não foi possível criar o canal");
        filho = fork();
        if (filho < 0) throw EDatabaseError("não foi possível iniciar o pg_dump");
        if (filho == 0) {
            dup2(saida[1], STDERR_FILENO);
            int nulo = open("/dev/null", O_RDWR);
            if (nulo >= 0) dup2(nulo, STDIN_FILENO), dup2(nulo, STDOUT_FILENO);
            execvpe(args[0], args.data(), env.data());
            const char erro[] = "pg_dump: não encontrado (pacote postgresql-client)\n";
            [[maybe_unused]] auto n = write(STDERR_FILENO, erro, sizeof erro - 1);
            _exit(127);
        }
        close(saida[1]);
        saida[1] = -1;

        const int tabelas = static_cast<int>(TabelasBanco().size());
        int feitas = 0;
        bool interrompida = false;
        std::string mensagens, linha;
        auto informar = [&](int percentual) {
            bool continuar = true;
            if (progresso) progresso(percentual, continuar);
            if (!continuar && !interrompida) {
                interrompida = true;
                kill(filho, SIGTERM);
            }
        };
        informar(0);
        char bloco[4096];
        for (ssize_t lidos; (lidos = read(saida[0], bloco, sizeof bloco)) != 0;) {
            if (lidos < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (ssize_t i = 0; i < lidos; ++i) {
                if (bloco[i] != '\n') {
                    linha += bloco[i];
                    continue;
                }
                if (linha.find(kInicioTabela) != std::string::npos) {
                    feitas = std::min(feitas + 1, tabelas);
                    informar(kPercentualDados * feitas / tabelas);
                } else if (linha.find("error") != std::string::npos ||
                           linha.find("não") != std::string::npos ||
                           linha.find("FATAL") != std::string::npos) {
                    mensagens += Trim(linha) + "\n";
                }
                linha.clear();
            }
        }
        if (!linha.empty()) mensagens += Trim(linha);
        int estado = 0;
        waitpid(filho, &estado, 0);
        filho = -1;
        if (interrompida) throw EDatabaseError("cópia interrompida");
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
            throw EDatabaseError(mensagens.empty() ? "o pg_dump terminou com erro"
                                                   : Trim(mensagens));
        fs::rename(temporario, destino);  // replaces an older copy of the same name
        bool continuar = true;
        if (progresso) progresso(100, continuar);
    } catch (const std::exception& e) {
        if (filho > 0) {
            kill(filho, SIGTERM);
            waitpid(filho, nullptr, 0);
        }
        std::error_code ec;
        if (!temporario.empty()) fs::remove(temporario, ec);
        if (saida[0] >= 0) close(saida[0]);
        if (saida[1] >= 0) close(saida[1]);
        throw EDatabaseError("Erro ao copiar o banco de dados " + servidor.Nome + " do servidor " +
                             servidor.Descricao() + " em \"" + destino + "\": " + e.what());
    }
    if (saida[0] >= 0) close(saida[0]);
}

}  // namespace zorv
