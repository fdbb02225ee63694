#include "app/CRezonixDoc.h"

CRezonixDoc::CRezonixDoc(QObject* parent) : Document(parent) {}

CRezonixDoc::~CRezonixDoc() = default;

bool CRezonixDoc::OnNewDocument()
{
    return Document::OnNewDocument();
}

// Nothing to store and nothing to load.
void CRezonixDoc::Serialize(DocumentArchive& ar)
{
    (void)ar;
}
