// The file operations every file-handling window and frame shares: the open
// and save questions (through the platform's file dialogs and message boxes,
// so tests answer them) and writing a file whole.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace ui::files {

// The filter list written as "description|pattern|description|pattern" in the
// dialog form ("desc (patterns);;…"); patterns joined by ";" become blank
// separated. The n-th pair is filter index n in both forms.
QString DialogFilter(const QString& pairs);

// Open: the chosen file, or with multiSelect every chosen file one per line;
// "" when cancelled. *filterIndex (1-based) tells the filter the user picked.
QString OpenFile(QWidget* parent, const QString& filter, bool multiSelect,
                 const QString& initialFolder = QString(), int* filterIndex = nullptr);

// Save: the chosen path or "". A file name without "." gets "." + defaultExt
// when one is given; an existing file is overwritten only after the customer
// says Yes to the question (No is its default button). *filterIndex as above.
QString SaveFile(QWidget* parent, const QString& filter, const QString& initialFolder,
                 const QString& defaultName, const QString& defaultExt, int* filterIndex = nullptr);

// Writes bytes as the whole new content of path: into a temporary file of the
// same folder, renamed over the old file only once it is complete, so a failed
// save leaves the old file (or none) and never half a file. False on failure,
// with the reason in *error.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace ui::files
