#pragma once

#include <QCheckBox>

namespace varelo {

class TEnhDataSource;
class TFieldDataLink;

// A check box bound to a boolean field. Ticking it puts the record into edit
// (rights, locks and the dataset's checks apply) and writes the field at once,
// so rules that follow the field see the change; a refusal is shown and the
// box shows the field again. An empty table or a null field shows unticked.
class TEnhDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TEnhDBCheckBox(const QString& text, QWidget* parent = nullptr);
    ~TEnhDBCheckBox() override;

    void Bind(TEnhDataSource* source, const QString& fieldName);
    // Shows the field's value again.
    void Read();

private:
    void Write(bool on);

    TFieldDataLink* m_link;
};

} // namespace varelo
