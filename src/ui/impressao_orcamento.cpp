/*
 * Draws receipt lines at a fixed pitch on a page cut to the receipt's size. ImprimirOrcamento
 * picks the output, the default printer or a PDF file, runs SetupOrcamento and then hands one
 * drawing closure to the printer, to the preview or to both. Setup must come before drawing,
 * because the page size and margins fix where the text starts. The only shared state is the
 * replaceable preview function held by Exibidor.
 */
#include "ui/impressao_orcamento.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <stdexcept>

#include "core/accents.h"
#include "core/paths.h"

namespace zorv {
namespace {

constexpr double kCaracteresPorPolegada = 17;
constexpr double kLinhasPorPolegada = 6;
constexpr double kMargemMm = 10;
constexpr double kMmPorPolegada = 25.4;

// Starts as an empty function, which MostrarPreview takes to mean the real dialog.
ExibidorPreview& Exibidor() {
    static ExibidorPreview exibidor;
    return exibidor;
}

void MostrarPreview(QPrinter& printer, const std::function<void(QPrinter&)>& desenhar) {
    if (Exibidor()) return Exibidor()(printer, desenhar);
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(QString::fromUtf8(kTituloOrcamento));
    // The dialog asks for a drawing whenever it needs the pages. The lambda refers to this
    // function's arguments, which stay valid because exec blocks until the dialog closes.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* p) { desenhar(*p); });
    dialogo.exec();
}

// A monospaced font whose characters advance exactly 1/17 inch on `printer`.
QFont Fonte(QPaintDevice& device) {
    QFont fonte("Monospace");
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPointSizeF(10);
    const double avanco = QFontMetricsF(fonte, &device).horizontalAdvance(QLatin1Char('M'));
    const double alvo = device.logicalDpiX() / kCaracteresPorPolegada;
    // Width grows in proportion to the point size, so one measurement at 10 points is enough. At
    // 1200 dpi the target is 1200 / 17 = 70.6 units; if M measures 100 units, the size becomes
    // 7.06 points. A zero advance keeps 10 points and avoids the division.
    if (avanco > 0) fonte.setPointSizeF(10 * alvo / avanco);
    return fonte;
}

}  // namespace

void SetExibidorPreview(ExibidorPreview exibidor) {
    Exibidor() = std::move(exibidor);
}

std::string ArquivoPdfOrcamento(const std::string& numero) {
    return ResolveProgramFile("Dados/Orcamento_" + numero + ".pdf");
}

void SetupOrcamento(const TOrcamento& orcamento, QPrinter& printer) {
    printer.setDocName(QString::fromUtf8(kTituloOrcamento));
    printer.setCopyCount(1);
    // The page is as long as the receipt, 40 columns wide, with 10 mm margins around.
    const double largura = kColunasOrcamento / kCaracteresPorPolegada * kMmPorPolegada;
    // A length of 66 lines gives 66 / 6 * 25.4 = 279.4 mm, or 299.4 mm with both margins. The 40
    // columns take 59.8 mm, so the page is 79.8 mm wide.
    const double altura = orcamento.ComprimentoPagina / kLinhasPorPolegada * kMmPorPolegada;
    // ExactMatch keeps Qt from replacing this size with a standard one that is merely close.
    QPageSize tamanho(QSizeF(largura + 2 * kMargemMm, altura + 2 * kMargemMm),
                      QPageSize::Millimeter, "Cupom Nao Fiscal", QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(tamanho, QPageLayout::Portrait,
                                      QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                                      QPageLayout::Millimeter));
}

void DesenharOrcamento(const TOrcamento& orcamento, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível imprimir o cupom não fiscal.");
    painter.setFont(Fonte(printer));
    const QFontMetricsF medidas(painter.font(), &printer);
    const double alturaLinha = printer.logicalDpiY() / kLinhasPorPolegada;
    // drawText places the baseline at y, so the first line starts one ascent down; at 0 its
    // letters would rise above the printable area.
    double y = medidas.ascent();
    // The plain printer prints letters without their accents.
    for (const std::string& linha : orcamento.Linhas) {
        painter.drawText(QPointF(0, y), QString::fromStdString(RemoveAcentos(linha)));
        // No new page is ever started here, so ComprimentoPagina has to cover all the lines.
        y += alturaLinha;
    }
    painter.end();
}

std::string ImprimirOrcamento(const TOrcamento& orcamento, bool visualizar) {
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    const bool semImpressora = padrao.isNull();
    QPrinter printer(QPrinter::HighResolution);
    std::string pdf;
    if (semImpressora) {
        pdf = ArquivoPdfOrcamento(orcamento.Numero);
        std::error_code erro;
        // The error code keeps this call from throwing; a folder that could not be made shows up
        // below, when the PDF cannot be opened or is not found.
        std::filesystem::create_directories(std::filesystem::path(pdf).parent_path(), erro);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    } else {
        printer.setPrinterName(padrao.printerName());
    }
    SetupOrcamento(orcamento, printer);
    auto desenhar = [&orcamento](QPrinter& p) { DesenharOrcamento(orcamento, p); };
    // With a printer and a preview nothing is drawn here: the dialog draws, and paper comes out
    // only if the operator prints from it. Without a printer the PDF is written first, whatever
    // happens in the preview.
    if (semImpressora || !visualizar) {
        desenhar(printer);
        if (semImpressora && !std::filesystem::exists(pdf))
            throw std::runtime_error("Não foi possível gravar o cupom não fiscal em " + pdf);
    }
    if (visualizar) MostrarPreview(printer, desenhar);
    return pdf;
}

}  // namespace zorv
