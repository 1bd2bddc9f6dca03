// What the reader of photos refuses before decoding a file: more than a phone's largest photos,
// which would take a phone's memory (a picture of 100 million pixels is 400 MB decoded).
export const ReaderLimits = {fileBytes: 50 * 1024 * 1024, pixels: 100e6};
