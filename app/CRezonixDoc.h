#pragma once

#include "app/document/Document.h"

// The program's document carries no data: the chart lives in the view and the
// parameter file. It gives the caption its title, and Save writes an empty file.
class CRezonixDoc : public Document {
    Q_OBJECT

public:
    explicit CRezonixDoc(QObject* parent = nullptr);
    ~CRezonixDoc() override;

    bool OnNewDocument() override;

protected:
    void Serialize(DocumentArchive& ar) override;
};
