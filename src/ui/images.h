#pragma once

class QIcon;

namespace varelo {

// The shared image list "imgMain" of the main tool bar and of the tool bars of
// the card windows. Indexes in use:
enum TImgMain {
    imgClose = 0,
    imgCompany = 9,
    imgPayments = 14,
    imgDocuments = 33,
    imgAttachment = 34,     // the record has no attached files
    imgAttachmentFull = 35, // the record has attached files
};

// The image at an index; an empty icon for an index without an image.
QIcon ImgMain(int index);

// The printer of the "print" commands of the card windows.
QIcon ImgPrint();

// The two images of the trees of projects and cost centers: a closed folder,
// and a sheet with lines for an item.
QIcon ImgTreeFolder();
QIcon ImgTreeItem();

} // namespace varelo
