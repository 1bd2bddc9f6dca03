// Small helpers of the reader's part of the page, which keeps to itself rather than take the
// page's modules (photo_button.js says why).

// A new element with the properties `props` (hidden, id, className, type, role and the like)
// and `children`.
export function element(tag, props = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(props)) {
    if (name === 'role') {
      made.setAttribute('role', value);
    } else {
      made[name] = value;
    }
  }
  made.append(...children);
  return made;
}

// Names `target` for a screen reader with the page's words of `key`, which a switch of language
// rewrites.
export function labelWith(host, target, key) {
  target.setAttribute('data-word-aria-label', key);
  target.setAttribute('aria-label', host.word(key));
}

// A button with the words of `key` that calls `onClick`.
export function wordButton(host, id, key, onClick) {
  const button = element('button', {type: 'button', id});
  host.putWord(button, key);
  button.addEventListener('click', onClick);
  return button;
}
