// Set-up shared by the database benchmarks: encrypted files of the program's schema filled
// with generated rows, kept between runs in a scratch folder, and plain connections to them
// for the side-by-side figures.
#pragma once

#include <filesystem>

#include <fmt/format.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ui_services.h"
#include "dados/dm1.h"
#include "dados/indice_nomes.h"
#include "dados/schema.h"
#include "engines/sql_statement.h"
#include "engines/text_functions.h"

namespace zorv::bench {

inline const char* kSenha = "senha-de-benchmark";

// The reference for the name index of every row of PR: its postings and counts by one
// set-based statement each, sorted by the engine (inside the caller's transaction).
inline const char* kIndiceNomesEmLote =
    "INSERT INTO PR_PEDACOS (B, T, S, ID) SELECT DISTINCT ID >> 12, substr(U, P, 3), "
    "substr(U, P + 3, 3), ID "
    "FROM (SELECT rowid AS ID, DOBRA(NOME) AS U FROM PR LIMIT -1), "
    "PR_PEDACOS_POSICOES WHERE P <= length(U) ORDER BY 1, 2, 3, 4; "
    "INSERT INTO PR_PEDACOS_CONTAGEM (T, N) SELECT T, count(*) FROM PR_PEDACOS "
    "GROUP BY T; UPDATE PR_PEDACOS_ESTADO SET ATE = (SELECT max(rowid) FROM PR)";

inline std::string BenchFolder() {
    auto folder = std::filesystem::temp_directory_path() / "zorvecf-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The services of the data modules of the benchmarks: nothing is shown.
inline SilentUIServices& BenchUI() {
    static SilentUIServices ui;
    return ui;
}

// The data module of the program over a bench database file made with kSenha.
inline std::unique_ptr<TDM1> OpenDM1(const std::string& file) {
    std::string folder = BenchFolder();
    setenv("ZORVECF_KEY_FILE", (folder + "/secret.key").c_str(), 1);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = file;
    configuracao.Ini = folder + "/ZorvECF.ini";
    GravarSenhaConfiguracao(configuracao.Ini.Arquivo(), "Banco", kSenha, "Senha");
    return std::make_unique<TDM1>(BenchUI(), configuracao);
}

inline std::string ProductCode(int64_t n) {
    return fmt::format("789{:010}", n);
}

inline std::string ProductName(std::mt19937& random, int words) {
    static const char* kWords[] = {"ARROZ", "FEIJÃO", "AÇÚCAR",   "CAFÉ",     "LEITE",   "PÃO",
                                   "SABÃO", "ÓLEO",   "MAÇÃ",     "LIMÃO",    "FARINHA", "MILHO",
                                   "SUCO",  "ÁGUA",   "BISCOITO", "MACARRÃO", "TEMPERO", "SAL"};
    std::string name;
    for (int i = 0; i < words; ++i) {
        if (i) name += ' ';
        name += kWords[random() % std::size(kWords)];
    }
    return name + " " + std::to_string(random() % 1000) + "G";
}

// A plain connection with the password applied.
inline sql::Connection OpenPlain(const std::string& file) {
    return sql::Connection(sql::OpenKeyed(file, kSenha, false));
}

// The program's database at `file`, with `rows` products named by `words` words each,
// created once and reused while it holds that many rows. The rows are written as another
// tool writes them; with `indexed` the name index is then built, as the program leaves it.
inline void EnsureProducts(const std::string& file, int64_t rows, int words, bool indexed = true) {
    if (std::filesystem::exists(file)) {
        sql::Connection db = OpenPlain(file);
        RegisterTextFunctions(db.get());
        sql::Statement count(db.get(), "SELECT count(*) FROM PR");
        if (count.Step() && count.ColumnInt(0) == rows) {
            count = sql::Statement();  // an index of an earlier form is dropped
            if (indexed) GarantirIndiceNomes(db.get());
            return;
        }
        count = sql::Statement();
        db.Close();
        std::filesystem::remove(file);
    }
    CriarBancoDeDados(file, kSenha, false);
    sql::Connection db = OpenPlain(file);
    sql::Exec(db.get(), "BEGIN");
    sql::Statement insert(
        db.get(),
        "INSERT INTO PR (CODIGO1, CODIGO2, NOME, UNIDADE, ALIQ_ECF, PRCO_VSTA, "
        "PRCO_PRZO, ALIQ_ICMS, IMPRIME) VALUES (?, ?, ?, 'UN', 'II', ?, ?, 18, '')");
    std::mt19937 random(42);
    for (int64_t i = 1; i <= rows; ++i) {
        insert.Reset();
        insert.BindText(1, ProductCode(i));
        insert.BindText(2, std::to_string(i));
        insert.BindText(3, ProductName(random, words));
        insert.BindDouble(4, (random() % 10000) / 100.0);
        insert.BindDouble(5, (random() % 10000) / 100.0);
        insert.Step();
    }
    sql::Exec(db.get(), "COMMIT");
    insert = sql::Statement();
    if (indexed) {
        RegisterTextFunctions(db.get());
        sql::Exec(db.get(), "PRAGMA temp_store = FILE");
        GarantirIndiceNomes(db.get());
    }
}

}  // namespace zorv::bench
