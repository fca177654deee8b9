#pragma once

class QPrinter;

namespace varelo {

class TReport;

// Builds the printout again and prints it on the printer (A4 in the
// printout's orientation, the whole paper addressed), honouring a page range
// chosen in the print dialog. Errors throw VareloError.
void PrintReport(TReport& report, QPrinter& printer);

} // namespace varelo
