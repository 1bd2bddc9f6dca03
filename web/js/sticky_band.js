// What scrolls into view stops below the sticky band, however tall the verdict makes it; a
// screen too short for the band to stick scrolls it away with the rest.
export function keepClearOfTheBand() {
  const band = document.querySelector('.common');
  const follow = () => {
    const sticky = window.getComputedStyle(band).position === 'sticky';
    document.documentElement.style.scrollPaddingTop = sticky ? `${band.offsetHeight + 8}px` : '0';
  };
  new ResizeObserver(follow).observe(band);
  window.addEventListener('resize', follow);
}
