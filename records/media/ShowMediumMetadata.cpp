#include "records/media/ShowMediumMetadata.h"

#include "records/media/MediumMetadataForm.h"

namespace tuvo {

void ShowMediumMetadata(QWidget* parent, const QString& fileName, QSize pictureSize,
                        const TMetadata& metadata)
{
    TMediumMetadataForm form(parent);
    MediumMetadataForm = &form;
    form.setFile(fileName);
    form.setImageSize(pictureSize.width(), pictureSize.height());
    form.setMetadata(metadata);
    form.exec();
    MediumMetadataForm = nullptr;
}

} // namespace tuvo
