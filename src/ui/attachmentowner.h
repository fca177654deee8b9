#pragma once

#include <QString>
#include <QVariant>

namespace varelo {

// Implemented by the windows whose records can carry attached files. The main
// window talks to the active child window only through this.
class IAttachmentOwner {
public:
    virtual ~IAttachmentOwner() = default;
    // Describes the current record, for the attachment window.
    virtual QString GetCaption() = 0;
    // Index of the owner table in the table registry.
    virtual int GetRegistryIndex() = 0;
    // Key of the current record (an integer or a text).
    virtual QVariant GetMasterKey() = 0;
    // Second key for the attachment window; windows return GetMasterKey().
    virtual QVariant GetLinkKey() = 0;
    // Tool-bar image: 34 without attached files, 35 with.
    virtual int GetImageIndex() = 0;
    // True when the current record can take attachments.
    virtual bool CanAttach() = 0;
};

} // namespace varelo

namespace varelo {

// What the main window hands to the attachment window for the active record.
struct TAttachmentRequest {
    QString caption;  // GetCaption()
    QString fileName; // file name of the owner table's registry entry
    QVariant masterKey;
    QVariant linkKey;
};

} // namespace varelo
