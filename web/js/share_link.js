// The password in the address (#p=…), so that a link brings a state back. The history entry's
// state belongs to the page's session (session.js) and is kept as the address changes.
import {$} from './dom.js';

let typedAddress = null;  // the address of a password typed since the field was entered

// The link's address, written only when it changes (most keystrokes leave it as it was).
function linkTo(hash) {
  const link = $('Link_Share');
  if (link.getAttribute('href') !== hash) {
    link.setAttribute('href', hash);
  }
}

export function setShareLink(password) {
  const hash = '#p=' + encodeURIComponent(password);
  linkTo(hash);
  typedAddress = null;
  if (location.hash !== hash) {
    history.replaceState(history.state, '', hash);
  }
}

// No password is shown: the address and the link name none.
export function clearShareLink() {
  linkTo('#');
  typedAddress = null;
  if (location.hash !== '') {
    history.replaceState(history.state, '', location.pathname + location.search);
  }
}

// While the player types only the link follows: writing the address costs a browser several
// milliseconds, more than the analysis, so it waits until the field is left (settleAddress).
export function setShareLinkWhileTyping(password) {
  typedAddress = '#p=' + encodeURIComponent(password);
  linkTo(typedAddress);
}

export function settleAddress() {
  if (typedAddress !== null && location.hash !== typedAddress) {
    history.replaceState(history.state, '', typedAddress);
  }
  typedAddress = null;
}

// Decodes what it can of a broken escape: runs of %XX that are no UTF-8 and escapes cut short
// are dropped, the rest kept, so that repair still has something to work on.
function decodeLeniently(text) {
  const bytes = [];
  const encoder = new TextEncoder();
  let broken = false;
  for (let i = 0; i < text.length;) {
    if (text[i] === '%') {
      const hex = text.slice(i + 1, i + 3);
      if (/^[0-9A-Fa-f]{2}$/.test(hex)) {
        bytes.push(parseInt(hex, 16));
        i += 3;
      } else {
        broken = true;
        i += 1 + hex.replace(/[^0-9A-Fa-f].*$/, '').length;
      }
      continue;
    }
    const code = text.codePointAt(i);
    const char = String.fromCodePoint(code);
    bytes.push(...encoder.encode(char));
    i += char.length;
  }
  const decoded = new TextDecoder('utf-8').decode(new Uint8Array(bytes));
  const kept = decoded.replace(/\uFFFD/g, '');
  return {text: kept, broken: broken || kept !== decoded};
}

// The password a link carries: null without one, else {text, broken} where broken says that
// parts of it could not be read.
export function readShareLink() {
  const match = /^#p=(.*)$/s.exec(location.hash);
  if (!match) {
    return null;
  }
  try {
    return {text: decodeURIComponent(match[1]), broken: false};
  } catch {
    return decodeLeniently(match[1]);
  }
}
