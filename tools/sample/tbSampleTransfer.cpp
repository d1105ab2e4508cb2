#include "tbSampleTransfer.h"

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

constexpr uint32 kArrowColour = 0xff40e0f8u;

/// Layout units are a tenth of a world unit.
Item Text(uint32 id, const std::string& name, const std::string& key, f32 x, f32 y) {
    Item item;
    item.id = id;
    item.name = name;
    item.text = key;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.z = 2.0f;
    return item;
}

/// A question page: its text, then the cancel and accept choices side by side.
Page Question(const std::string& page, uint32 first, const std::string& key) {
    Item question = Text(first, page + "_text", key, -12.0f, 6.0f);
    Item cancel = Text(first + 1, page + "_no", "filetransfer_no", -6.0f, 2.0f);
    Item accept = Text(first + 2, page + "_yes", "filetransfer_yes", 4.0f, 2.0f);
    cancel.right = first + 2;
    accept.left = first + 1;
    return Page{page, {question, cancel, accept}};
}

std::vector<Page> Pages() {
    Item upload = Text(6, "upload", "filetransfer_upload", -4.0f, 6.0f);
    Item download = Text(7, "download", "filetransfer_download", -4.0f, 4.4f);
    upload.down = upload.up = 7;
    download.up = download.down = 6;
    return {
        Page{"base",
             {Text(3, "back", "back_button_b", -18.0f, -11.0f), Text(4, "confirm", "confirm_button_a", 8.0f, -11.0f),
              Text(5, "status", " ", -12.0f, 9.0f)}},
        Page{"main", {upload, download, Text(8, "description", " ", -12.0f, 1.6f)}},
        Question("downloadConfirm", 10, "filetransfer_download_confirm"),
        Question("uploadConfirm", 14, "filetransfer_upload_confirm"),
        Question("downloadWarningConfirm", 18, "filetransfer_download_warning"),
        Question("uploadWarningConfirm", 22, "filetransfer_upload_warning"),
        Question("downloadVersionConfirm", 26, "filetransfer_download_version"),
        Page{"uploading", {Text(30, "uploading", "filetransfer_uploading", -6.0f, 6.0f)}},
        Page{"downloading", {Text(31, "downloading", "filetransfer_downloading", -6.0f, 6.0f)}},
        Page{"complete", {Text(32, "complete", "filetransfer_complete", -6.0f, 6.0f)}},
    };
}

std::vector<uint8> Arrow() {
    Writer w;
    const Writer::Picture p = Writer::ShapePicture(16, 12, kArrowColour, [](int32 x, int32 y) {
        const int32 fromMiddle = y < 6 ? 6 - y : y - 5;
        return x < 10 ? (fromMiddle <= 2) : (x - 10 + fromMiddle <= 6);
    });
    const int32 frame = w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
    w.AddSequenceFrame(w.AddSequence("Default"), frame, 1.0f);
    return w.Build();
}

}  // namespace

namespace tbSampleTransfer {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"filetransfer_local_title", "This machine"},
        {"filetransfer_server_title", "Server"},
        {"filetransfer_refresh", "Looking for the server copy..."},
        {"filetransfer_load_error", "The server copy could not be read."},
        {"network_psn_required", "Please sign in to your account."},
        {"network_psn_updaterequired", "An update is required."},
        {"network_psn_agerestricted", "This account may not use the network."},
        {"filetransfer_uploading", "Uploading... "},
        {"filetransfer_downloading", "Downloading..."},
        {"filetransfer_complete", "Transfer complete."},
        {"filetransfer_failed", "Failed"},
        {"filetransfer_nodatafound", "There is no save data on the server."},
        {"filetransfer_upload", "Upload"},
        {"filetransfer_download", "Download"},
        {"filetransfer_upload_desc", "Copy this machine's save data to the server."},
        {"filetransfer_download_desc", "Copy the server's save data to this machine."},
        {"filetransfer_upload_confirm", "Replace the server copy with this machine's save data?"},
        {"filetransfer_download_confirm", "Replace this machine's save data with the server copy?"},
        {"filetransfer_upload_warning", "The server copy has more play time. Replace it anyway?"},
        {"filetransfer_download_warning", "The server copy has less play time. Download it anyway?"},
        {"filetransfer_download_version", "The server copy is of an older version. Download it anyway?"},
        {"filetransfer_yes", "Yes"},
        {"filetransfer_no", "No"},
    };
}

bool Write(const std::string& folder, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : Pages()) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::MakeDirsFor(folder + "/menus/fileTransfer.mnb", error) &&
           tbToolFiles::Write(folder + "/menus/fileTransfer.mnb", writer.Build(), error) &&
           tbToolFiles::Write(folder + "/menus/arrowIcon.anb", Arrow(), error);
}

}  // namespace tbSampleTransfer
